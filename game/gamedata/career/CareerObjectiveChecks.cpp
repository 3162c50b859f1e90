// Testing career objectives on event results, and picking the fixed objective of an event.
#include "game/gamedata/career/CareerObjectiveChecks.h"

#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"

namespace GameData {

namespace {

// The time to beat must stay ahead by this much: an equal time is no record.
constexpr float kTimeMargin = 0.001f;

using Hidden = DB::CareerHiddenObjective;

// Both bounds are inclusive and an unset one does not restrict: with a max of 3 and a min of 2,
// positions 2 and 3 hold. Positions count from 1, so callers pass the result index plus one.
bool PositionHolds(const Hidden& o, int32_t position)
{
    if (o.Has(Hidden::kPositionToReachMax) && position > o.m_iPositionToReachMax) return false;
    if (o.Has(Hidden::kPositionToReachMin) && position < o.m_iPositionToReachMin) return false;
    return true;
}

// A condition the objective does not set matches whatever is current; the key is compared only
// when the condition is set.
bool KeyMatches(const Hidden& o, Hidden::Condition c, const ZUN::CObjectId& key, const ZUN::CObjectId& current)
{
    return !o.Has(c) || key.IsEqual(current);
}

bool EvaluateRally(const CareerHiddenObjectiveContext& context, const Hidden& o)
{
    // A missing result, a player not listed in it, an item of another type and a retired player
    // all end in false before any condition is looked at.
    if (!context.m_pRallyResult) return false;
    const int32_t index = context.m_pRallyResult->FindResultIndex(context.m_Player);
    const auto* item = index < 0 ? nullptr : dynamic_cast<const RallyItemResults*>(
                                                 context.m_pRallyResult->GetResult(uint32_t(index)));
    if (!item || item->IsRetired()) return false;
    // The negated >= also turns down a NaN time. Against a record of 300 s, a total of 299.9995 s
    // is ahead by less than the margin and fails, while 299.5 s passes.
    if (o.Has(Hidden::kTimeRecord) && !(o.m_fTimeRecord - item->GetTotalTime() >= kTimeMargin)) return false;
    return PositionHolds(o, index + 1);
}

bool EvaluateStage(const CareerHiddenObjectiveContext& context, const Hidden& o)
{
    // The stage result is consulted only for these three conditions. An objective that sets none
    // of them is decided by the measured values alone, whether or not the player has a result item
    // or retired.
    const bool timeOrPosition =
        o.Has(Hidden::kTimeRecord) || o.Has(Hidden::kPositionToReachMax) || o.Has(Hidden::kPositionToReachMin);
    if (timeOrPosition) {
        const int32_t index = context.m_pStageResult ? context.m_pStageResult->FindResultIndex(context.m_Player) : -1;
        const auto* item = index < 0 ? nullptr : dynamic_cast<const SingleStageItemResults*>(
                                                     context.m_pStageResult->GetResult(uint32_t(index)));
        if (!item || item->IsRetired()) return false;
        if (o.Has(Hidden::kTimeRecord) &&
            !(o.m_fTimeRecord - item->GetLapResults().GetTotalLapTime() >= kTimeMargin))
            return false;
        if (!PositionHolds(o, index + 1)) return false;
    }
    struct Measured {
        Hidden::Condition condition;
        CareerStatKind kind;
        float Hidden::*threshold;
    };
    // Each row ties a condition flag to the statistic that measures it and to the field holding
    // its threshold. A measured condition without a row here would be ignored by the loop below
    // and so count as met.
    static constexpr Measured kMeasured[] = {
        {Hidden::kDriftTimeSeconds, CareerStatKind::DriftTime, &Hidden::m_fDriftTimeSeconds},
        {Hidden::kDriftLength, CareerStatKind::DriftLength, &Hidden::m_fDriftLength},
        {Hidden::kHandBrakeTimeSeconds, CareerStatKind::HandBrakeTime, &Hidden::m_fHandBrakeTimeSeconds},
        {Hidden::kHandBrakeLength, CareerStatKind::HandBrakeLength, &Hidden::m_fHandBrakeLength},
        {Hidden::kJumpHeight, CareerStatKind::JumpHeight, &Hidden::m_fJumpHeight},
        {Hidden::kJumpLength, CareerStatKind::JumpLength, &Hidden::m_fJumpLength},
        {Hidden::kMaximumSpeed, CareerStatKind::MaximumSpeed, &Hidden::m_fMaximumSpeed},
        {Hidden::kMinimumSpeed, CareerStatKind::MinimumSpeed, &Hidden::m_fMinimumSpeed},
    };
    for (const Measured& m : kMeasured) {
        if (!o.Has(m.condition)) continue;
        float value = 0.0f;
        // A condition that cannot be measured fails the objective instead of being skipped. Values
        // are looked up by the objective's own id, so two objectives with the same condition may
        // read different statistics.
        if (!context.m_pStats || !context.m_pStats->FindStatValue(o.GetId(), m.kind, value)) return false;
        // Reaching the threshold exactly is enough, unlike the time record, which needs a margin.
        // The same direction holds for every row, MinimumSpeed included: the measured value must
        // not be below the threshold.
        if (!(value >= o.*m.threshold)) return false;
    }
    return true;
}

} // namespace

bool EvaluateHiddenObjective(const CareerHiddenObjectiveContext& context, const Hidden& o)
{
    // The keys are compared before any result is touched, so an objective meant for another event
    // is turned down cheaply and the context's result pointers may be null then.
    if (!KeyMatches(o, Hidden::kCareerProgramKey, o.m_oCareerProgramKey, context.m_oProgram) ||
        !KeyMatches(o, Hidden::kCareerEventKey, o.m_oCareerEventKey, context.m_oCareerEvent) ||
        !KeyMatches(o, Hidden::kChampionshipKey, o.m_oChampionshipKey, context.m_oChampionship) ||
        !KeyMatches(o, Hidden::kRallyKey, o.m_oRallyKey, context.m_oRally))
        return false;
    // This branch comes before the stage key is compared, so a stage key set on a rally objective
    // has no effect. A context that is neither rally nor stage yields false.
    if (o.m_oContext.IsEqual(DB::kRallyId)) return EvaluateRally(context, o);
    if (!KeyMatches(o, Hidden::kStageKey, o.m_oStageKey, context.m_oStage)) return false;
    if (!o.m_oContext.IsEqual(DB::kStageId)) return false;
    return EvaluateStage(context, o);
}

// Conditions that are set must all hold, and an objective with none set passes. The rallies array
// may contain null entries, which count as not won.
bool TestChampionshipObjective(const DB::CareerChampionshipObjective& o, const EventResult& championship,
                               const EventResult* const* rallies, size_t rallyCount, const ParticipantId& player)
{
    const int32_t index = championship.FindResultIndex(player);
    // The asked position is the worst one accepted: asking for 3 passes at index 2, since 3 < 3 is
    // false, and fails at index 3.
    if (o.m_bHasPosition && (index < 0 || o.m_iPosition < index + 1)) return false;
    if (o.m_bHasPoints) {
        const auto* item = dynamic_cast<const ChampItemResults*>(championship.FindResult(player));
        if (!item || item->GetPoints() < o.m_iPoints) return false;
    }
    // A win is index 0 in a rally's result. A player missing from a rally gets a negative index
    // and so gains nothing from it.
    if (o.m_bHasRalliesToWin) {
        int32_t won = 0;
        for (size_t i = 0; i < rallyCount; ++i)
            if (rallies[i] && rallies[i]->FindResultIndex(player) == 0) ++won;
        if (won < o.m_iRalliesToWin) return false;
    }
    return true;
}

bool TestTournamentObjective(const DB::CareerTournamentObjective& o, const EventResult& tournament,
                             int32_t phaseCount, const ParticipantId& player)
{
    // The phase count shifts the number of wins needed. With 8 entrants (3 phases) and 3 matches
    // asked, 2 wins pass because 3 <= 2 - 3 + 4; with 32 entrants (5 phases) the same objective
    // needs 4. The sum is done in 64 bits so that it cannot overflow.
    const auto* item = dynamic_cast<const TournamentItemResults*>(tournament.FindResult(player));
    if (!item) return false;
    // With 16 entrants (4 phases) every asked match must be won; each phase more asks one more.
    return int64_t(o.m_iSStagesToWin) <= int64_t(item->GetStageWon()) - phaseCount + 4;
}

bool TestSuperSpecialStageObjective(const DB::CareerSSSObjective&, const EventResult& stage,
                                    const ParticipantId& firstListed, const ParticipantId& player)
{
    // The casts turn the negative index of a missing participant into a huge number, which places
    // it last. A listed player therefore beats a missing first participant, and equal indexes, as
    // when both are the same participant or both are missing, give false.
    return uint32_t(stage.FindResultIndex(player)) < uint32_t(stage.FindResultIndex(firstListed));
}

// `levelValue` is left untouched when this returns false, which also happens when the first entry
// is null.
bool GetCareerObjectiveLevelValue(const DB::CareerEvent& event, int32_t sponsorLevel, int32_t& levelValue)
{
    const auto& entries = event.m_aObjectivesRewards;
    if (entries.Empty() || !entries[0]) return false;
    levelValue = entries[0]->m_iLevel;
    // The last match in list order wins, not the highest threshold, so the order of the entries
    // matters. With thresholds 0, 10 and 20 and a sponsor level of 15, the second entry gives the
    // value.
    for (const DB::CareerObjectivesRewards* e : entries)
        if (e && e->m_iSponsorMinPopularity <= sponsorLevel) levelValue = e->m_iLevel;
    return true;
}

int32_t GetCareerObjectiveGroupCount(const ZUN::CObjectId& kind, const DB::CareerEvent& event, size_t eventPosition,
                                     bool longRally)
{
    const bool isChampionship = event.m_oType.IsEqual(DB::kChampionshipId);
    // A championship objective is counted in rallies and ignores `eventPosition`; an event of
    // another type, or an unknown championship, gives 0.
    if (kind.IsEqual(DB::kChampionshipId)) {
        const DB::Championship* c = isChampionship ? DB::FindChampionship(event.m_oChampionshipId) : nullptr;
        return c ? int32_t(c->m_aRally.Count()) : 0;
    }
    if (!kind.IsEqual(DB::kRallyId) && !kind.IsEqual(DB::kTournamentId)) return 0;
    ZUN::CObjectId rallyId;
    if (isChampionship) {
        const DB::Championship* c = DB::FindChampionship(event.m_oChampionshipId);
        // `eventPosition` picks the rally within the championship and is checked here before it is
        // used as an index. An event that is itself a rally does not use it.
        if (!c || eventPosition >= c->m_aRally.Count()) return 0;
        rallyId = c->m_aRally[eventPosition];
    } else if (event.m_oType.IsEqual(DB::kRallyId)) {
        rallyId = event.m_oRallyId;
    } else {
        return 0;
    }
    const DB::Rally* rally = DB::FindRally(rallyId);
    if (!rally) return 0;
    int32_t m = int32_t(rally->m_aStage.Count());
    // Six stages count as 3, or as 4 when the sixth is a super special stage. A rally of three
    // stages or fewer keeps its own count whatever its last stage is, and a long rally is never
    // shortened.
    if (!longRally && m > 3) {
        // A rally closing on a super special stage counts it as a fourth.
        const DB::Track* last = DB::FindTrack(rally->m_aStage[size_t(m - 1)]);
        m = last && last->m_bIsSuperSingleStage ? 4 : 3;
    }
    return m;
}

// The sponsor level gives a level value, the event gives a count, and kind and count together find
// the group in which that level value is searched.
const DB::CareerBaseObjective* SelectCareerObjective(const ZUN::CObjectId& kind, const DB::CareerEvent& event,
                                                     size_t eventPosition, int32_t sponsorLevel, bool longRally,
                                                     uint32_t seed)
{
    int32_t levelValue = 0;
    if (!GetCareerObjectiveLevelValue(event, sponsorLevel, levelValue)) return nullptr;
    // A count of 0 is not turned down here but looked up like any other; stage objectives depend
    // on this, as their count is 0.
    const int32_t count = GetCareerObjectiveGroupCount(kind, event, eventPosition, longRally);
    const DB::CareerObjectivesGroup* group = DB::FindCareerObjectiveGroup(kind, count);
    if (!group) return nullptr;
    for (const DB::CareerObjectiveLevel* level : group->m_aLevels) {
        if (!level || level->m_iLevelValue != levelValue) continue;
        // The first level with the right value settles the search, so an empty one gives null even
        // if a later level has the same value. The check also keeps the modulo below from dividing
        // by zero.
        if (level->m_aObjectives.Empty()) return nullptr;
        // The same seed gives the same objective as long as the list is unchanged: seed 7 with 3
        // objectives picks index 1.
        return level->m_aObjectives[seed % level->m_aObjectives.Count()];
    }
    return nullptr;
}

} // namespace GameData
