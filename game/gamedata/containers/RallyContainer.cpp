// A rally's stages, opponents, standings and simulated end.
#include "game/gamedata/containers/RallyContainer.h"

#include <algorithm>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/EventDebugSwitches.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "platform/engine/Threads.h"

namespace GameData {

namespace {

// One step of the conventions' linear generator from the counter's low word: 0 to 32767.
uint32_t DrawFromCounter()
{
    // Only the low 32 bits of the counter are kept, and the unsigned arithmetic wraps without
    // harm. A low word of 0 gives 2531011 >> 16 = 38, a low word of 1 gives 41.
    int64_t count = 0;
    ZUN::QueryPerformanceCounter(&count);
    const uint32_t x = uint32_t(count);
    return ((x * 214013u + 2531011u) >> 16) & 0x7FFFu;
}

// Players are looked up in results by the id of their player configuration, not by the driver they
// chose.
ParticipantId PlayerParticipant(int32_t player) { return ParticipantId(DB::GetPlayerConfigByNumber(player)); }

} // namespace

void RallyContainer::Config::ClearStages()
{
    Stages.Clear();
    // AddStage writes by index rather than appending, so all seven entries have to exist before
    // the first stage is added.
    for (int32_t i = 0; i < kMaxStages; ++i) Stages.PushBack(ZUN::CObjectId());
    StageCount = 0;
}

void RallyContainer::Config::AddStage(const ZUN::CObjectId& track)
{
    // With seven stages held, StageCount is 7 and an eighth call returns without a trace. The
    // lower bound matters because StageCount is public and indexes the array directly.
    if (StageCount < 0 || StageCount >= kMaxStages) return;
    Stages[StageCount++] = track;
}

RallyContainer::RallyContainer() : EventContainer(kMaxStages)
{
    // The kind of each stage is settled only in OnBegin, so ordinary and super special stages each
    // get room for a whole rally. One power stage is enough, since OnBegin gives that kind at a
    // single index.
    m_History.AddSingleStageRow(kSingleStageContainerType.GetId(), kMaxStages);
    m_History.AddSuperSingleStageRow(kSuperSingleStageContainerType.GetId(), kMaxStages);
    m_History.AddPowerStageRow(kPowerStageContainerType.GetId(), 1);
    m_aStageItems.Reserve(kMaxStages);
}

RaceEventBehaviour* RallyContainer::GetRaceBehaviour()
{
    // The behaviour is brought up to date on each request. As the first stage, or without results,
    // it leaves the simulated field unlevelled.
    m_Behaviour.m_bFirstStage = m_iCurrentEvent <= 0;
    m_Behaviour.m_pResults = m_pResults;
    return &m_Behaviour;
}

StandingsCalculator RallyContainer::GetStandingsFunctor() const { return &RallyStandings; }

EventListFunctor RallyContainer::GetEventListFunctor() const { return &SimulateRallyStages; }

bool RallyContainer::Reset()
{
    // Flags left from an earlier run would make AreAllPlayersRetired true at once, and the new
    // rally would be simulated after its first stage.
    std::fill(std::begin(RetiredPlayers), std::end(RetiredPlayers), false);
    return ResetBase();
}

int32_t RallyContainer::GetNumPlayers() const
{
    // The result bounds loops over RetiredPlayers, so it may not exceed the four slots. Without a
    // player choice there are no players.
    return m_pPlayerChoice ? std::clamp(m_pPlayerChoice->GetNumPlayers(), 0, int32_t(kPlayerSlots)) : 0;
}

uint32_t RallyContainer::GetStageCount() const { return RallyStageCount(m_pEventConfig, m_pPlayerChoice); }

ZUN::CObjectId RallyContainer::GetStage(int32_t index) const
{
    return RallyStageTrack(m_pEventConfig, m_pPlayerChoice, index);
}

bool RallyContainer::AreAllPlayersRetired() const
{
    // With no players the loop does not run and the answer is true, so OnEventEnded goes straight
    // to the simulation.
    for (int32_t i = 0; i < GetNumPlayers(); ++i)
        if (!RetiredPlayers[i]) return false;
    return true;
}

void RallyContainer::UpdateRetiredPlayers(const EventResult& stage)
{
    // A retirement is kept for the rest of the rally: the old flag is or-ed in, so a later stage
    // without one does not bring the player back.
    for (int32_t i = 0; i < GetNumPlayers(); ++i) {
        const ItemResults* item = stage.FindResult(PlayerParticipant(i));
        if (item && item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType))
            RetiredPlayers[i] = RetiredPlayers[i] || static_cast<const SingleStageItemResults*>(item)->IsRetired();
    }
}

PlayerChoiceInformations RallyContainer::Informations() const
{
    PlayerChoiceInformations info;
    info.m_pRaceOptions = m_pRaceOptions;
    info.m_pOptions = m_pOptions;
    info.m_pPlayerChoice = m_pPlayerChoice;
    info.m_pEventConfig = m_pEventConfig;
    return info;
}

void RallyContainer::OnBegin()
{
    const int32_t n = int32_t(GetStageCount());
    // Every player starts the rally with the first stage's own set-up.
    if (n > 0 && m_pPlayerChoice) {
        // A stage without a track record or an ideal set-up leaves the presets as they are.
        // Otherwise all four slots get the set-up, whatever the number of players.
        const DB::Track* first = DB::FindTrack(GetStage(0));
        if (const DB::IIdealSettings* setup = first ? DB::FindIdealSettings(first->m_oIdealPreset) : nullptr) {
            const DynamicPreset preset(*setup);
            for (int32_t i = 0; i < PlayerChoice::kPlayerSlots; ++i) m_pPlayerChoice->SetPreset(preset, i);
        }
    }
    const bool powerStage = m_pPlayerChoice && DB::CategoryAllowsPowerStage(m_pPlayerChoice->m_oTeamCategoryKey);
    for (int32_t i = 0; i < n; ++i) {
        const ZUN::CObjectId track = GetStage(i);
        // The super special test comes first, so such a track at index 5 does not become a power
        // stage. A rally of five stages never reaches that index and has no power stage.
        const ZUN::TypeDescriptor& kind = DB::IsTrackSuperSpecialStage(track) ? kSuperSingleStageContainerType
                                          : (i == m_iPowerStageIndex && powerStage) ? kPowerStageContainerType
                                                                                    : kSingleStageContainerType;
        // The factor i + 1 gives the stages different seeds even when the counter reads the same
        // for several of them, and keeps the first from being multiplied by 0. The product is cut
        // to its low 32 bits.
        if (EventHistoryItem* item = SetEvent(i, kind))
            item->SetRandomSeed(int32_t(uint32_t(uint64_t(i + 1) * uint64_t(CounterMicroseconds()))));
    }
    m_iNextEvent = 0;
}

void RallyContainer::OnEventStarted()
{
    if (m_pPlayerChoice) m_pPlayerChoice->m_oTrackKey = GetStage(m_iCurrentEvent);
    if (m_iCurrentEvent > 0) {
        EventContainer* found = FindInChain(kBaseStageContainerType);
        EventHistoryItem* previous = m_History.GetSlot(m_iCurrentEvent - 1);
        if (found && previous) {
            auto* stage = static_cast<BaseStageContainer*>(found);
            stage->SetOldResults(&previous->GetResults());
            stage->SetRetiredPlayers(RetiredPlayers);
        }
    }
    // Only a super special stage is driven against chosen opponents; for other kinds the choice is
    // left alone.
    if (!ContainsEventOfType(kSuperSingleStageContainerType)) return;
    if (m_iCurrentEvent == 0)
        ChooseFirstOpponents();
    else
        ChooseOpponentsFromStandings();
}

void RallyContainer::ChooseFirstOpponents()
{
    if (m_pPlayerChoice) DrawDistinctOpponents(*m_pPlayerChoice, GetNumPlayers());
}

void DrawDistinctOpponents(PlayerChoice& choice, int32_t players)
{
    const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey);
    // Without the category or the roster the opponents already in the choice stay untouched.
    if (!DB::FindCategory(choice.m_oTeamCategoryKey) || !roster) return;
    players = std::clamp(players, 0, int32_t(PlayerChoice::kPlayerSlots));
    ZUN::CGrowableArray<ZUN::CObjectId> candidates;
    candidates.Reserve(roster->GetCount(false));
    for (size_t i = 0; i < roster->GetCount(false); ++i) {
        const ZUN::CObjectId& driver = roster->GetAt(i).m_oDriver;
        bool player = false;
        // Each candidate is checked against the drivers of all players, so nobody meets a driver
        // another player is using.
        for (int32_t p = 0; p < players; ++p) player = player || choice.m_aoPilotKey[p].IsEqual(driver);
        if (!player) candidates.PushBack(driver);
    }
    // When the candidates run out first, the remaining players keep the opponent they had: with
    // three players and two candidates the third is not changed.
    for (int32_t p = 0; p < players && !candidates.Empty(); ++p) {
        const size_t pick = DrawFromCounter() % candidates.Count();
        choice.SetOpponent(p, candidates[pick]);
        // Taking the drawn driver out of the list is what keeps the opponents distinct.
        candidates.RemoveAt(pick);
    }
}

void RallyContainer::ChooseOpponentsFromStandings()
{
    if (!m_pPlayerChoice) return;
    // All slots are emptied first, so that the early returns below leave no opponent from an
    // earlier stage.
    for (int32_t p = 0; p < kPlayerSlots; ++p) m_pPlayerChoice->SetOpponent(p, ZUN::CObjectId());
    if (!m_pResults) return;
    const int32_t players = GetNumPlayers();
    if (players == 1) {
        const int32_t position = m_pResults->FindResultIndex(PlayerParticipant(0));
        if (position < 0) return;
        const ItemResults* follower = m_pResults->GetResult(uint32_t(position + 1));
        const RallyItemResults* followerRally =
            follower && follower->GetTypeDescriptor()->IsA(kRallyItemResultsType)
                ? static_cast<const RallyItemResults*>(follower)
                : nullptr;
        // Neighbours pair up by zero-based place: 0 with 1, 2 with 3. Someone in place 4 with
        // nobody behind him, or with a retired follower, meets place 3 instead.
        const bool upwards = (position % 2) == 1 || !follower || (followerRally && followerRally->IsRetired());
        const int32_t other = upwards ? position - 1 : position + 1;
        // A leader whose follower is out has nobody to meet.
        if (other < 0) return;
        if (const ItemResults* item = m_pResults->GetResult(uint32_t(other)))
            m_pPlayerChoice->SetOpponent(0, item->GetGameObjHash());
        return;
    }
    const EventHistoryItem* previousItem = m_History.GetSlot(m_iCurrentEvent - 1);
    const EventResult* previous = previousItem ? &previousItem->GetResults() : nullptr;
    auto isPlayer = [&](const ParticipantId& participant) {
        for (int32_t p = 0; p < players; ++p)
            if (participant.IsEqual(PlayerParticipant(p))) return true;
        return false;
    };
    // A driver without a stage item in the previous stage, or with one of another kind, counts as
    // still in.
    auto stillIn = [&](const ParticipantId& participant) {
        const ItemResults* item = previous ? previous->FindResult(participant) : nullptr;
        if (!item || !item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return true;
        return !static_cast<const SingleStageItemResults*>(item)->IsRetired();
    };
    auto taken = [&](const ZUN::CObjectId& driver) {
        for (int32_t p = 0; p < players; ++p)
            if (m_pPlayerChoice->m_aoOpponent[p].IsEqual(driver)) return true;
        return false;
    };
    for (int32_t p = 0; p < players; ++p) {
        for (uint32_t i = 0; i < m_pResults->GetCount(); ++i) {
            const ItemResults* item = m_pResults->GetResult(i);
            if (isPlayer(item->GetParticipant()) || !stillIn(item->GetParticipant())) continue;
            // The loop does not stop at the first match: each later driver replaces the one
            // before, so the lowest placed remains. With computer drivers A, B, C, D in that
            // order, the first player gets D and the second, D being taken, gets C.
            if (!taken(item->GetGameObjHash())) m_pPlayerChoice->SetOpponent(p, item->GetGameObjHash());
        }
    }
}

void RallyContainer::OnEventEnded()
{
    EventHistoryItem* current = m_History.GetSlot(m_iCurrentEvent);
    if (!current) {
        m_iNextEvent = -1;
        return;
    }
    if (EventDebugSwitches::GetInstance().IsRallyWinOn()) {
        // Every player retires, so the rest of the rally is simulated as won.
        EventResult& stage = current->GetResults();
        for (int32_t i = 0; i < GetNumPlayers(); ++i) {
            ItemResults* item = stage.FindResult(PlayerParticipant(i));
            if (item && item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType))
                static_cast<SingleStageItemResults*>(item)->SetRetired(true);
            // The flag is set directly too, so it holds for a player who has no item in this
            // stage.
            RetiredPlayers[i] = true;
        }
    }
    // This has to come before the test of AreAllPlayersRetired below, which would otherwise miss a
    // retirement in the stage just ended.
    UpdateRetiredPlayers(current->GetResults());
    HistoryItems& items = m_aStageItems;
    items.Clear();
    GetHistoryItems(items);
    // The standings are rebuilt over every stage so far: seeded from the first stage, so
    // the first stage's field stands in them too.
    if (m_pResults) RallyStandings(items, m_iCurrentEvent, *m_pResults);
    if (AreAllPlayersRetired()) {
        // The simulation starts at the current stage, not the next, because computer drivers still
        // out on it need a time. The standings are then rebuilt over the whole rally;
        // RallyStandings resets them first, so nothing counts twice.
        SimulateRallyStages(Informations(), items, m_iCurrentEvent, int32_t(GetEventCount()));
        if (m_pResults) RallyStandings(items, int32_t(GetEventCount()) - 1, *m_pResults);
        m_iNextEvent = -1;
    } else {
        m_iNextEvent = m_iCurrentEvent + 1;
    }
}

void RallyContainer::OnEnd()
{
    if (!m_pResults) return;
    HistoryItems items;
    GetHistoryItems(items);
    // Repeating the calculation after OnEventEnded does no harm, since the items are reset before
    // adding up. With no stages the last index is -1 and the standings are only reset.
    RallyStandings(items, int32_t(GetEventCount()) - 1, *m_pResults);
}

bool RallyContainer::IsLastEvent()
{
    return AreAllPlayersRetired() || m_iCurrentEvent + 1 == int32_t(GetStageCount());
}

ZUN_METADATA_DEFINE(RallyContainer::Config, "GameData::RallyContainer::Config")
{
    c.Parent<EventConfig>().StructId(StructIdOf(kRallyEventConfigType));
    c.Member("Stages", &RallyContainer::Config::Stages);
    // Stages has seven entries even for a short rally, so the count must be kept with it to tell
    // how many are run.
    c.Member("StageCount", &RallyContainer::Config::StageCount);
}

ZUN_METADATA_DEFINE(RallyContainer, "GameData::RallyContainer")
{
    c.Parent<EventContainer>().StructId(StructIdOf(kRallyContainerType));
    // The race behaviour and the list of stage items need no entry here: GetRaceBehaviour and
    // OnEventEnded fill them anew before use.
    c.Member("RetiredPlayers", &RallyContainer::RetiredPlayers);
}

} // namespace GameData
