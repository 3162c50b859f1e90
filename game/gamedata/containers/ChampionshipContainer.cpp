// A championship's calendar, its rallies' stages and its points standings.
#include "game/gamedata/containers/ChampionshipContainer.h"

#include <algorithm>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/EventDebugSwitches.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"

namespace GameData {

// The list is filled with empty ids up to its full length because AddStage assigns by index and
// does not grow it.
ChampionshipContainer::RallyItem::RallyItem()
{
    for (int32_t i = 0; i < RallyContainer::kMaxStages; ++i) Stages.PushBack(ZUN::CObjectId());
}

// A stage past kMaxStages is dropped without notice to the caller.
void ChampionshipContainer::RallyItem::AddStage(const ZUN::CObjectId& track)
{
    if (Count < 0 || Count >= RallyContainer::kMaxStages) return;
    Stages[Count++] = track;
}

ZUN::CObjectId ChampionshipContainer::RallyItem::GetStage(int32_t index) const
{
    // Count and the list are registered as separate members, so the index is held against both.
    // Anything outside gives an empty id.
    if (index < 0 || index >= Count || size_t(index) >= Stages.Count()) return ZUN::CObjectId();
    return Stages[index];
}

// Writes into a slot that must already exist; ClearRallies lays them out. With Count 13 the rally
// takes slot 13 and Count becomes 14; the next call returns false and changes nothing.
bool ChampionshipContainer::Config::AddRally(const RallyItem& rally)
{
    // Past the fourteenth the copy would land beyond the calendar.
    if (Count < 0 || Count >= kMaxRallies || size_t(Count) >= Rallies.Count()) return false;
    RallyItem& item = Rallies[Count];
    // The slot already holds a full row of empty ids. Without the clear, the copied stages would
    // land behind them and GetStage(0) would return an empty id.
    item.Stages.Clear();
    for (const ZUN::CObjectId& stage : rally.Stages) item.Stages.PushBack(stage);
    item.Rally = rally.Rally;
    item.Count = rally.Count;
    ++Count;
    return true;
}

// Emptying the list alone would make AddRally refuse everything, so the blank slots are put back
// at once.
void ChampionshipContainer::Config::ClearRallies()
{
    Rallies.Clear();
    for (int32_t i = 0; i < kMaxRallies; ++i) Rallies.PushBack(RallyItem());
    Count = 0;
}

// Checks against the slots, not against Count, so a blank slot past the last rally is returned
// too. GetRally and PrepareRallyConfig compare with Count first.
const ChampionshipContainer::RallyItem* ChampionshipContainer::Config::GetRallyItem(int32_t index) const
{
    return index >= 0 && size_t(index) < Rallies.Count() ? &Rallies[index] : nullptr;
}

// Lists the roster's drivers in roster order. A driver chosen by a player is entered under that
// player's config id instead of the driver's own, so that the result can be found by player, as
// GiveDebugWin does. Without a choice or a known roster nothing is added.
void AddRosterDriversToResult(const PlayerChoice* choice, EventResult& result)
{
    const DB::Roster* roster = choice ? DB::FindRoster(choice->m_oCurrentRosterKey) : nullptr;
    if (!roster) return;
    for (size_t i = 0; i < roster->GetCount(true); ++i) {
        const ZUN::CObjectId& driver = roster->GetAt(i).m_oDriver;
        ParticipantId participant(driver);
        // Only the slots in play: the others keep the drivers of an earlier game.
        const int32_t players = std::clamp(choice->GetNumPlayers(), 0, int32_t(PlayerChoice::kPlayerSlots));
        for (int32_t j = 0; j < players; ++j) {
            // The first slot that matches wins. With two players and the driver chosen in slot 1,
            // slot 0 is passed over and the participant becomes player config 1; with no match it
            // stays the driver's id.
            if (!choice->m_aoPilotKey[j].IsEqual(driver)) continue;
            participant = ParticipantId(DB::GetPlayerConfigByNumber(j));
            break;
        }
        result.AddResult(participant, driver);
    }
}

ChampionshipContainer::ChampionshipContainer() : EventContainer(kMaxRallies)
{
    m_History.AddRallyRow(kRallyContainerType.GetId(), kMaxRallies);
}

// The type is checked before the cast. Null, for no config or one of another kind, tells the
// callers to use the championship from the database.
const ChampionshipContainer::Config* ChampionshipContainer::GetChampionshipConfig() const
{
    return m_pEventConfig && m_pEventConfig->GetTypeDescriptor().IsA(kChampionshipEventConfigType)
               ? static_cast<const Config*>(m_pEventConfig)
               : nullptr;
}

// Both sources are held to kMaxRallies, the number of slots the container was built with: a config
// Count of 20 gives 14, a negative one 0, and a database championship of 6 rallies gives 6.
uint32_t ChampionshipContainer::GetRallyCount() const
{
    if (const Config* config = GetChampionshipConfig()) return uint32_t(std::clamp(config->Count, 0, kMaxRallies));
    const DB::Championship* championship = m_pPlayerChoice ? DB::FindChampionship(m_pPlayerChoice->m_oChampionshipKey) : nullptr;
    return championship ? uint32_t(std::min<size_t>(championship->m_aRally.Count(), size_t(kMaxRallies))) : 0;
}

ZUN::CObjectId ChampionshipContainer::GetRally(int32_t index) const
{
    if (const Config* config = GetChampionshipConfig()) {
        // Only the upper end is tested here; GetRallyItem turns down a negative index.
        const RallyItem* item = index < config->Count ? config->GetRallyItem(index) : nullptr;
        return item ? item->Rally : ZUN::CObjectId();
    }
    const DB::Championship* championship = m_pPlayerChoice ? DB::FindChampionship(m_pPlayerChoice->m_oChampionshipKey) : nullptr;
    if (!championship || index < 0 || size_t(index) >= championship->m_aRally.Count()) return ZUN::CObjectId();
    return championship->m_aRally[index];
}

// Copies the current rally's stages into RallyConfig, from the custom calendar if there is one,
// otherwise from the database rally named by the player choice. OnEventStarted must therefore set
// m_oRallyKey first.
void ChampionshipContainer::PrepareRallyConfig()
{
    // One RallyConfig serves every rally in turn, so the stages of the previous one have to go
    // first, even if no new ones are found.
    RallyConfig.ClearStages();
    if (const Config* config = GetChampionshipConfig()) {
        const RallyItem* item = m_iCurrentEvent < config->Count ? config->GetRallyItem(m_iCurrentEvent) : nullptr;
        if (!item) return;
        for (int32_t i = 0; i < item->Count; ++i) RallyConfig.AddStage(item->GetStage(i));
        return;
    }
    const DB::Rally* rally = m_pPlayerChoice ? DB::FindRally(m_pPlayerChoice->m_oRallyKey) : nullptr;
    if (!rally) return;
    for (const ZUN::CObjectId& stage : rally->m_aStage) RallyConfig.AddStage(stage);
}

// Plans the whole calendar up front and gives each rally its starting list of drivers, so the
// roster and the players' driver choices must be settled by now.
void ChampionshipContainer::OnBegin()
{
    const int32_t n = int32_t(GetRallyCount());
    for (int32_t i = 0; i < n; ++i)
        if (EventHistoryItem* item = SetEvent(i, kRallyContainerType)) AddRosterDriversToResult(m_pPlayerChoice, item->GetResults());
    m_iNextEvent = 0;
}

void ChampionshipContainer::OnEventStarted()
{
    if (m_pPlayerChoice) m_pPlayerChoice->m_oRallyKey = GetRally(m_iCurrentEvent);
    PrepareRallyConfig();
    // Without a calendar of its own the rally reads its stages from the database itself.
    if (!GetChampionshipConfig()) return;
    // The rally gets a pointer to this container's member, so later changes to RallyConfig are
    // made in the same object it was given.
    if (EventContainer* rally = FindInChain(kRallyContainerType)) rally->SetEventConfig(&RallyConfig);
}

// Works out the standings from the history items, with the given rally index as the last one to
// count. Nothing happens without a result to write to.
void ChampionshipContainer::Rank(int32_t last)
{
    if (!m_pResults) return;
    HistoryItems items;
    GetHistoryItems(items);
    ChampionshipStandings(items, last, *m_pResults);
}

// Acts only with the debug switch on and player 0 in the standings. Call it after Rank, which
// would undo its changes.
void ChampionshipContainer::GiveDebugWin()
{
    if (!m_pResults || !EventDebugSwitches::GetInstance().IsChampionshipWinOn()) return;
    const int32_t at = m_pResults->FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(0)));
    if (at < 0) return;
    // Points are set only on an entry of the championship kind; an entry of another kind is still
    // moved to the top.
    if (auto* item = static_cast<ChampItemResults*>(m_pResults->GetResult(uint32_t(at)));
        item->GetTypeDescriptor()->IsA(kChampItemResultsType))
        item->SetPoints(kDebugWinPoints);
    // The standings are rebuilt from the rallies at every ranking: player 0 is moved to the
    // top afterwards, the others keeping their order.
    for (int32_t k = at; k > 0; --k) m_pResults->SwapResults(uint32_t(k), uint32_t(k - 1));
}

// Brings the standings up to date after each rally, then moves to the next index. With the debug
// switch on the next index is -1, in step with IsLastEvent, which then reports the end.
void ChampionshipContainer::OnEventEnded()
{
    Rank(m_iCurrentEvent);
    GiveDebugWin();
    m_iNextEvent = EventDebugSwitches::GetInstance().IsChampionshipWinOn() ? -1 : m_iCurrentEvent + 1;
}

void ChampionshipContainer::OnEnd()
{
    // Over the rallies run: a championship the debug switch ends early would otherwise
    // give points for the unraced rallies' listing order.
    Rank(std::min(int32_t(GetEventCount()) - 1, m_iCurrentEvent));
    GiveDebugWin();
}

bool ChampionshipContainer::IsLastEvent()
{
    // Indices start at 0: of 6 rallies, the one at index 5 is the last, since 5 + 1 equals the
    // count.
    return EventDebugSwitches::GetInstance().IsChampionshipWinOn() || m_iCurrentEvent + 1 == int32_t(GetRallyCount());
}

ZUN_METADATA_DEFINE(ChampionshipContainer::RallyItem, "GameData::ChampionshipContainer::RallyItem")
{
    c.Member("Stages", &ChampionshipContainer::RallyItem::Stages);
    c.Member("Rally", &ChampionshipContainer::RallyItem::Rally);
    c.Member("Count", &ChampionshipContainer::RallyItem::Count);
}

ZUN_METADATA_DEFINE(ChampionshipContainer::Config, "GameData::ChampionshipContainer::Config")
{
    // Carries the struct id of the type that GetChampionshipConfig tests for before its cast.
    c.Parent<EventConfig>().StructId(StructIdOf(kChampionshipEventConfigType));
    c.Member("Rallies", &ChampionshipContainer::Config::Rallies);
    c.Member("Count", &ChampionshipContainer::Config::Count);
}

ZUN_METADATA_DEFINE(ChampionshipContainer, "GameData::ChampionshipContainer")
{
    c.Parent<EventContainer>().StructId(StructIdOf(kChampionshipContainerType));
    // OnEventStarted fills this config only as a rally starts, so it is registered along with the
    // container to keep the stages of a rally under way.
    c.Member("RallyConfig", &ChampionshipContainer::RallyConfig);
}

} // namespace GameData
