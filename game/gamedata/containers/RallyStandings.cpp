// Rally standings and the simulated end of a rally.
#include "game/gamedata/containers/RallyStandings.h"

#include <algorithm>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/EventDebugSwitches.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace GameData {

namespace {

// A player's simulated drive while the rally debug switch is on, in seconds.
constexpr float kDebugWinTime = 10.0f;

// A null answer covers an index outside the history as well as an empty entry, so callers may ask
// for the stage before the first one with s - 1 = -1.
const EventResult* StageResult(const HistoryItems& history, int32_t k)
{
    if (k < 0 || size_t(k) >= history.Count() || !history[k]) return nullptr;
    return &history[k]->GetResults();
}

// Checks the type before the cast; callers have to be ready for null.
const RallyItemResults* AsRally(const ItemResults& item)
{
    return item.GetTypeDescriptor()->IsA(kRallyItemResultsType) ? static_cast<const RallyItemResults*>(&item) : nullptr;
}

// -1 when the participant has no stage item there, 1 when he retired there, else 0.
int32_t RetiredInStage(const EventResult* stage, const ParticipantId& participant)
{
    const ItemResults* item = stage ? stage->FindResult(participant) : nullptr;
    if (!item) return -1;
    if (!item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return 0;
    return static_cast<const SingleStageItemResults*>(item)->IsRetired() ? 1 : 0;
}

// True when j has to stand ahead of i. Drivers still in come before retired ones, then the smaller
// total time wins, then the stage tie-break. An item that is not a rally item counts as still in,
// with a total of 0.
bool BelongsBefore(const ItemResults& j, const ItemResults& i, const HistoryItems& history, int32_t last)
{
    const RallyItemResults* rj = AsRally(j);
    const RallyItemResults* ri = AsRally(i);
    const bool outJ = rj && rj->IsRetired(), outI = ri && ri->IsRetired();
    if (outJ != outI) return !outJ;
    if (!outJ) {
        const float tj = rj ? rj->GetTotalTime() : 0.0f, ti = ri ? ri->GetTotalTime() : 0.0f;
        if (tj != ti) return tj < ti;
        return StageTieBreakFirst(j, i);
    }
    // Both out of the rally: who stayed in longer goes first.
    for (int32_t k = 0; k <= last; ++k) {
        // The first stage where only one of the two retired decides. If i retired in stage 1 and j
        // in stage 2, then at k = 1 the values are sj = 0 and si = 1, and j goes first. A
        // participant missing from a stage ends the comparison and leaves it to the tie-break.
        const EventResult* stage = StageResult(history, k);
        const int32_t sj = RetiredInStage(stage, j.GetParticipant()), si = RetiredInStage(stage, i.GetParticipant());
        if (sj < 0 || si < 0) break;
        if (sj != si) return sj == 0;
    }
    return StageTieBreakFirst(j, i);
}

const ZUN::CObjectId& EmptyId()
{
    // Static, so the returned reference stays valid after the call.
    static const ZUN::CObjectId empty;
    return empty;
}

bool IsPlayerParticipant(const ParticipantId& participant)
{
    // A participant with a custom guid is never taken for a player, even if his id equals a player
    // configuration.
    if (participant.HasCustomGuid()) return false;
    for (int32_t i = 0; i < RallyContainer::kPlayerSlots; ++i)
        if (participant.GetId().IsEqual(DB::GetPlayerConfigByNumber(i))) return true;
    return false;
}

} // namespace

void RankRallyResults(const HistoryItems& history, int32_t last, EventResult& standings)
{
    const uint32_t n = standings.GetCount();
    // An exchange sort in place: totals of 300, 280, 290 become 280, 300, 290 in the first pass
    // and 280, 290, 300 in the second. Writing i + 1 < n keeps the unsigned bound from wrapping
    // when the standings are empty.
    for (uint32_t i = 0; i + 1 < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (BelongsBefore(*standings.GetResult(j), *standings.GetResult(i), history, last))
                standings.SwapResults(i, j);
}

bool RallyStandings(const HistoryItems& history, int32_t last, EventResult& standings)
{
    // The field is taken from the first stage only once; on later calls the participants are
    // already there and just their figures are rebuilt.
    if (standings.GetCount() == 0) {
        if (const EventResult* first = StageResult(history, 0)) {
            for (uint32_t i = 0; i < first->GetCount(); ++i) {
                const ItemResults* item = first->GetResult(i);
                standings.AddResult(item->GetParticipant(), item->GetGameObjHash());
            }
        }
    }
    // The figures must be cleared before the stages are added, because the caller passes the same
    // standings after each stage and earlier stages would be counted again.
    standings.ResetItems(true);
    if (last < 0) return true;
    for (int32_t k = 0; k <= last; ++k)
        if (const EventResult* stage = StageResult(history, k)) standings.AccumulateFrom(*stage);
    RankRallyResults(history, last, standings);
    return true;
}

uint32_t RallyStageCount(const EventConfig* config, const PlayerChoice* choice)
{
    // A rally configuration takes precedence over the player's choice. Its count is clamped to 0
    // to 7, since it is a public field that may hold anything.
    if (config && config->GetTypeDescriptor().IsA(kRallyEventConfigType))
        return uint32_t(std::clamp(static_cast<const RallyContainer::Config*>(config)->StageCount, 0,
                                   RallyContainer::kMaxStages));
    if (!choice) return 0;
    const DB::Rally* rally = DB::FindRally(choice->m_oRallyKey);
    if (!rally) return 0;
    int32_t wanted = std::max(choice->GetMaxNumStages(), 0);
    for (const ZUN::CObjectId& track : rally->m_aStage) {
        // The first super special stage adds one to the wanted number and ends the search, so
        // several of them still add only one.
        if (!DB::IsTrackSuperSpecialStage(track)) continue;
        ++wanted;
        break;
    }
    // With three stages chosen from a rally of seven that has a super special stage, 3 + 1 = 4 are
    // run. With seven chosen the sum of 8 is cut to the 7 listed.
    return uint32_t(std::min<size_t>(size_t(wanted), rally->m_aStage.Count()));
}

ZUN::CObjectId RallyStageTrack(const EventConfig* config, const PlayerChoice* choice, int32_t index)
{
    if (index < 0) return EmptyId();
    if (config && config->GetTypeDescriptor().IsA(kRallyEventConfigType)) {
        const auto* rally = static_cast<const RallyContainer::Config*>(config);
        // Both bounds are tested because StageCount and the length of Stages are separate values.
        if (index < rally->StageCount && size_t(index) < rally->Stages.Count()) return rally->Stages[index];
        return EmptyId();
    }
    const DB::Rally* rally = choice ? DB::FindRally(choice->m_oRallyKey) : nullptr;
    if (!rally) return EmptyId();
    // The counterpart of RallyStageCount: with three stages chosen, indices 0 to 2 are the first
    // three tracks listed, and index 3 falls through to the first super special track below. The
    // two functions have to change together.
    if (index < choice->GetMaxNumStages() && size_t(index) < rally->m_aStage.Count()) return rally->m_aStage[index];
    for (const ZUN::CObjectId& track : rally->m_aStage)
        if (DB::IsTrackSuperSpecialStage(track)) return track;
    return EmptyId();
}

namespace {

// A stage record that was driven to an end: a time, a finish as a wreck or a retirement.
bool HasStageOutcome(const ItemResults& item)
{
    if (!item.GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return false;
    const auto& stage = static_cast<const SingleStageItemResults&>(item);
    return stage.IsRetired() || stage.IsWrecked() || stage.GetLapResults().HasTotal();
}

} // namespace

void SimulateRallyStages(const PlayerChoiceInformations& info, HistoryItems& items, int32_t first, int32_t end)
{
    Opponents* opponents = Opponents::GetInstance();
    const EventResult* firstStage = StageResult(items, 0);
    // The first stage supplies the field, so without its result nothing is simulated and the items
    // stay as they were.
    if (!opponents || !firstStage || first < 0) return;
    EventResult working;
    // A private set of standings used only to rank the field for levelling; the rally's own
    // results are not touched here. It needs rally items, because RankRallyResults reads total
    // times and retirements from those.
    working.CreateRallyItems(Opponents::kSlotCount);
    for (uint32_t i = 0; i < firstStage->GetCount(); ++i) {
        const ItemResults* item = firstStage->GetResult(i);
        working.AddResult(item->GetParticipant(), item->GetGameObjHash());
    }
    const ZUN::CObjectId category = info.m_pPlayerChoice ? info.m_pPlayerChoice->m_oTeamCategoryKey : ZUN::CObjectId();
    const int32_t difficulty = info.m_pRaceOptions ? info.m_pRaceOptions->m_iOpponentsLevel : 0;
    for (int32_t s = first; s < end && size_t(s) < items.Count(); ++s) {
        if (!items[s]) continue;
        EventResult& stage = items[s]->GetResults();
        const EventResult* previous = StageResult(items, s - 1);
        // A stage nobody has started has an empty result and takes its field from the one before.
        // Going in order makes this work: with first = 2 and end = 5, stage 3 copies from stage 2,
        // and stage 4 from the stage 3 just filled.
        if (previous && stage.GetCount() == 0) {
            for (uint32_t i = 0; i < previous->GetCount(); ++i) {
                const ItemResults* item = previous->GetResult(i);
                stage.AddResult(item->GetParticipant(), item->GetGameObjHash());
            }
        }
        ZUN::CObjectId drivers[Opponents::kSlotCount];
        // The drivers array and the rank list are filled by slot, so participants beyond
        // kSlotCount get no simulated drive.
        const int32_t count = int32_t(std::min<uint32_t>(stage.GetCount(), Opponents::kSlotCount));
        for (int32_t i = 0; i < count; ++i) drivers[i] = stage.GetResult(uint32_t(i))->GetGameObjHash();
        // Levelled by where each driver stands in the rally before this stage.
        SimulationOverride levelling;
        // The opening stage has no predecessor, hence no ranking, and is simulated without an
        // override.
        if (previous) {
            working.AccumulateFrom(*previous);
            RankRallyResults(items, s - 1, working);
            levelling.Mode = SimulationOverride::kRankMode;
            // RankIndices[i] belongs to drivers[i]; both follow the order of the stage's result,
            // which must not change between the two loops.
            for (int32_t i = 0; i < count; ++i)
                levelling.RankIndices[i] = working.FindResultIndex(stage.GetResult(uint32_t(i))->GetParticipant());
            opponents->SetOverride(&levelling);
        }
        // The seed is the one OnBegin stored with the stage's history item.
        opponents->Simulate(items[s]->GetRandomSeed(), RallyStageTrack(info.m_pEventConfig, info.m_pPlayerChoice, s),
                            category, difficulty, count, drivers);
        // The levelling is a local of this pass, so its address is withdrawn before the pass ends
        // and cannot reach the next stage.
        opponents->SetOverride(nullptr);
        for (int32_t i = 0; i < count; ++i) {
            ItemResults* item = stage.GetResult(uint32_t(i));
            const ParticipantId participant = item->GetParticipant();
            // The stage just driven keeps what the computer drivers did in it: only those
            // still out on it get a time. The players' own are settled below.
            if (s == first && !IsPlayerParticipant(participant) && HasStageOutcome(*item)) continue;
            // The simulation gets its own variable for the driver, while gameObj keeps the item's
            // id for SetResult below.
            ZUN::CObjectId driver = item->GetGameObjHash();
            const ZUN::CObjectId gameObj = driver;
            CAbsVehicleResults drive;
            opponents->ApplySimulatedResult(driver, drive, false, 0);
            // A player out of the rally drives no more, unless the rally debug switch lets
            // him win the rest.
            if (IsPlayerParticipant(participant)) {
                if (EventDebugSwitches::GetInstance().IsRallyWinOn()) {
                    // All three times get the same 10 seconds, and the two flags turn the drive
                    // into a finished one whatever was simulated.
                    drive.fRaceTime = drive.fLapTime = drive.fBestLap = kDebugWinTime;
                    drive.bFinish = true;
                    drive.bOut = false;
                } else {
                    drive.bFinish = false;
                }
            }
            // The result is stored under the participant, so a player's drive lands in his own
            // item and not in that of another entry with the same driver.
            stage.SetResult(participant, gameObj, drive, false);
        }
        if (previous) stage.AccumulateFrom(*previous);
        // Ranking waits until the whole field has its result, since the loop above walks the items
        // by index. The item class of the result decides which rules apply, as super special
        // stages are ranked by a function of their own.
        if (stage.GetItemClassId() == kSuperSingleStageItemResultsType.GetId())
            RankSuperSpecialStageResults(stage);
        else
            RankStageResults(stage);
    }
}

} // namespace GameData
