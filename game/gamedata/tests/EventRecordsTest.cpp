// Records of events longer than one race: a rally adds up its stages, a championship its
// rallies, a tournament its head-to-head races, a career event places by the event it wraps.
#include <gtest/gtest.h>

#include <string>

#include "ResultsDatabase.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/CareerEventItemResults.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/RaceResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"

using namespace GameData;  // NOLINT: the records under test

namespace {

// The number doubles as the place: the helpers add R0, R1 and so on in order, so racer i sits at
// index i of the result.
ParticipantId RecordRacer(int i) { return ParticipantId(ZUN::CObjectId(("R" + std::to_string(i)).c_str())); }
const ZUN::CObjectId kRecordDriver("RECORD_DRIVER");

// Three outcomes from two flags: a wreck sets both bFinish and bWreck, and a retirement sets
// neither.
enum class StageOutcome { Finished, Wrecked, Retired };
// Time and penalty stay apart because the rules use them apart: a retirement, for one, takes the
// penalty and ignores the time.
struct RecordStageEntry {
    StageOutcome outcome;
    float time;
    float penalty;
};

// A stage result in the given order, participants R0, R1, ...
template <size_t N>
void FillStage(EventResult& stage, const RecordStageEntry (&entries)[N])
{
    // The caller must have created the pool, since the record class decides how a rally reads the
    // stage. AddResult makes entry i first, then the run is written into it.
    for (size_t i = 0; i < N; ++i) {
        ASSERT_TRUE(stage.AddResult(RecordRacer(int(i)), kRecordDriver));
        CAbsVehicleResults v;
        v.bFinish = entries[i].outcome != StageOutcome::Retired;
        v.bWreck = entries[i].outcome == StageOutcome::Wrecked;
        v.fRaceTime = entries[i].time;
        v.fPenaltyTime = entries[i].penalty;
        stage.GetResult(uint32_t(i))->SetFromVehicleResults(RecordRacer(int(i)), kRecordDriver, v);
    }
}

// A rally record of participant i that takes the stage.
float RallyTimeAfter(const EventResult& stage, int i, float before = 0.0f)
{
    // A fresh record for each call, so no earlier stage leaks in. The participant has to be set
    // before Accumulate, which looks for that racer's entry in the stage.
    RallyItemResults rally;
    rally.SetParticipant(RecordRacer(i));
    rally.SetTotalTime(before);
    rally.Accumulate(stage);
    return rally.GetTotalTime();
}

// The power-stage position counts from 1, and 0 means the racer has none, unlike the result index,
// which counts from 0.
struct RecordRallyEntry {
    bool retired;
    int32_t powerStagePosition;
};

// A ranked rally result: R0 first.
template <size_t N>
void FillRally(EventResult& rally, const RecordRallyEntry (&entries)[N])
{
    // Unlike FillStage this creates the pool itself. Hand it a result without one, because a
    // second create is refused.
    ASSERT_TRUE(rally.CreateRallyItems(uint32_t(N)));
    for (size_t i = 0; i < N; ++i) {
        ASSERT_TRUE(rally.AddResult(RecordRacer(int(i)), kRecordDriver));
        auto* r = static_cast<RallyItemResults*>(rally.GetResult(uint32_t(i)));
        r->SetRetired(entries[i].retired);
        r->SetPowerStagePosition(entries[i].powerStagePosition);
    }
}

// The racer's place is his index in the rally, so i picks both the racer and the place that is
// scored.
int32_t ChampPointsOf(const EventResult& rally, int i)
{
    ChampItemResults champ;
    champ.SetParticipant(RecordRacer(i));
    champ.Accumulate(rally);
    return champ.GetPoints();
}

} // namespace

// Adds nothing to its base but a suite name. The pool test at the end does without the fixture, as
// none of its expected values come from resultstest.
class EventRecords : public resultstest::ResultsDatabase {};

TEST_F(EventRecords, AWreckCostsTheSlowestClassifiedTimeBehindTheWinnerPlusThePenalty)
{
    RaceResult alone;
    ASSERT_TRUE(alone.CreateSingleStageItems(3));
    // The wreck's 50 and 20 are not zero on purpose: if either were added, the total would miss
    // 3600 plus the wreck penalty.
    FillStage(alone, {{StageOutcome::Finished, 100.0f, 0.0f}, {StageOutcome::Wrecked, 50.0f, 20.0f}, {StageOutcome::Retired, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(RallyTimeAfter(alone, 1), 3600.0f + resultstest::kWreckPenalty)
        << "only the winner classified: an hour; the wreck's own time and penalty are not added";

    RaceResult field;
    ASSERT_TRUE(field.CreateSingleStageItems(5));
    // R2 is the slowest classified at 130. R3's own 90 plays no part, and neither does R2's 5
    // second penalty: the base for a wreck is 130, not 135.
    FillStage(field, {{StageOutcome::Finished, 100.0f, 0.0f},
                      {StageOutcome::Finished, 120.0f, 0.0f},
                      {StageOutcome::Finished, 130.0f, 5.0f},
                      {StageOutcome::Wrecked, 90.0f, 0.0f},
                      {StageOutcome::Retired, 0.0f, 0.0f}});
    // Starting from 10 shows that a stage is added to the total and does not replace it.
    EXPECT_FLOAT_EQ(RallyTimeAfter(field, 3, 10.0f), 10.0f + 130.0f + resultstest::kWreckPenalty);
    EXPECT_FLOAT_EQ(RallyTimeAfter(field, 2, 10.0f), 10.0f + 130.0f + 5.0f) << "a finisher adds time and penalty";
}

TEST_F(EventRecords, ARetirementSticksAndAddsItsPenaltyLessOneSecond)
{
    RaceResult first;
    ASSERT_TRUE(first.CreateSingleStageItems(2));
    // R1 retires with 80 on the clock and a 30 second penalty. The 80 is dropped and the stage
    // costs 30 - 1 = 29.
    FillStage(first, {{StageOutcome::Finished, 100.0f, 0.0f}, {StageOutcome::Retired, 80.0f, 30.0f}});
    RaceResult second;
    ASSERT_TRUE(second.CreateSingleStageItems(2));
    FillStage(second, {{StageOutcome::Finished, 100.0f, 0.0f}, {StageOutcome::Finished, 110.0f, 0.0f}});

    // One record takes both stages in turn, because the test is about what the first leaves behind
    // for the second.
    RallyItemResults rally;
    rally.SetParticipant(RecordRacer(1));
    rally.Accumulate(first);
    EXPECT_TRUE(rally.IsRetired());
    EXPECT_FLOAT_EQ(rally.GetTotalTime(), 29.0f);
    // The finish adds its time as usual, 29 + 110 = 139, but does not clear the retired flag. One
    // retirement marks the whole rally.
    rally.Accumulate(second);
    EXPECT_TRUE(rally.IsRetired());
    EXPECT_FLOAT_EQ(rally.GetTotalTime(), 139.0f);

    RallyItemResults absent;
    absent.SetParticipant(RecordRacer(7));
    absent.Accumulate(second);
    EXPECT_EQ(absent.GetTotalTime(), 0.0f) << "no stage record of his: nothing changes";
}

TEST_F(EventRecords, OnlyAPowerStageGivesThePowerStagePlace)
{
    // Both results below hold the same three runs. They differ in the record class their pool was
    // created with, and that is what Accumulate goes by.
    RaceResult power;
    ASSERT_TRUE(power.CreatePowerStageItems(3));
    FillStage(power, {{StageOutcome::Finished, 100.0f, 0.0f}, {StageOutcome::Finished, 101.0f, 0.0f}, {StageOutcome::Finished, 102.0f, 0.0f}});
    RaceResult stage;
    ASSERT_TRUE(stage.CreateSingleStageItems(3));
    FillStage(stage, {{StageOutcome::Finished, 100.0f, 0.0f}, {StageOutcome::Finished, 101.0f, 0.0f}, {StageOutcome::Finished, 102.0f, 0.0f}});

    RallyItemResults rally;
    rally.SetParticipant(RecordRacer(2));
    rally.Accumulate(power);
    // R2 is at index 2, stored as place 3.
    EXPECT_EQ(rally.GetPowerStagePosition(), 3);
    rally.Accumulate(stage);
    EXPECT_EQ(rally.GetPowerStagePosition(), 3) << "a single stage leaves it";
    // The two stages put 102 + 102 = 204 into the total. Clear sets that to zero but leaves the
    // power-stage place, so a record used for another rally carries the old place until something
    // sets it.
    rally.Clear();
    EXPECT_EQ(rally.GetTotalTime(), 0.0f);
    EXPECT_EQ(rally.GetPowerStagePosition(), 3) << "clearing keeps the rally's power-stage place";

    CAbsVehicleResults shown;
    rally.SetTotalTime(1234.5f);
    // A rally's total goes into fRaceTime, the field that holds a single run's time on a stage.
    rally.WriteVehicleResults(shown);
    EXPECT_EQ(shown.fRaceTime, 1234.5f);
}

TEST_F(EventRecords, ChampionshipPointsComeFromThePlaceThePowerStageAndTheTablesFallbacks)
{
    EventResult rally;
    // Eleven racers, one more than the ten places of the points table, so the last index runs past
    // its end. Only R0 and R1 have a power-stage place.
    FillRally(rally, {{false, 3}, {true, 1}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0},
                      {false, 0}, {false, 0}, {false, 0}, {false, 0}});
    // Index 0 scores 25 for the win and position 3 scores 1 for the power stage: 26.
    EXPECT_EQ(ChampPointsOf(rally, 0), 25 + 1) << "winner, third on the power stage";
    // R1 is second and first on the power stage, yet neither counts: the retirement value replaces
    // both parts.
    EXPECT_EQ(ChampPointsOf(rally, 1), resultstest::kChampionshipRetire) << "retired: no place, no power stage";
    // Third place gives 15. The power-stage part is still looked up with position 0 and falls back
    // to the default.
    EXPECT_EQ(ChampPointsOf(rally, 2), 15 + resultstest::kPowerStageDefault) << "no power stage: the table's default";
    EXPECT_EQ(ChampPointsOf(rally, 8), resultstest::kChampionshipDefault) << "an item of -1 gives the default";
    EXPECT_EQ(ChampPointsOf(rally, 9), 3);
    EXPECT_EQ(ChampPointsOf(rally, 10), resultstest::kChampionshipDefault) << "past the table";

    ChampItemResults champ;
    champ.SetParticipant(RecordRacer(0));
    champ.Accumulate(rally);
    // The record does not remember which rallies it has seen, so the same rally counts twice: 26 +
    // 26 = 52. Whoever feeds it must pass each rally once.
    champ.Accumulate(rally);
    EXPECT_EQ(champ.GetPoints(), 52) << "points add up over rallies";
}

TEST_F(EventRecords, TournamentCountsWinsAndLossesAndAResetKeepsThem)
{
    RaceResult race;
    ASSERT_TRUE(race.CreateTournamentItems(2));
    // No run is written into these entries. The order of adding alone makes R0 the winner and R1
    // the loser.
    ASSERT_TRUE(race.AddResult(RecordRacer(0), kRecordDriver));
    ASSERT_TRUE(race.AddResult(RecordRacer(1), kRecordDriver));
    TournamentItemResults winner, loser;
    winner.SetParticipant(RecordRacer(0));
    loser.SetParticipant(RecordRacer(1));
    for (int i = 0; i < 2; ++i) {
        // Each call adds one win or one loss, so two passes over the same race give 2.
        winner.Accumulate(race);
        loser.Accumulate(race);
    }
    EXPECT_EQ(winner.GetStageWon(), 2);
    EXPECT_EQ(winner.GetStageLose(), 0);
    EXPECT_EQ(loser.GetStageWon(), 0);
    EXPECT_EQ(loser.GetStageLose(), 2);
    // Reset gives up the participant but not the counters, while Clear zeroes them. A record given
    // to another racer after Reset alone would start with the old wins and losses.
    loser.Reset();
    EXPECT_EQ(loser.GetStageLose(), 2) << "a reset keeps the counters";
    EXPECT_TRUE(loser.GetParticipant().IsEqual(ParticipantId()));
    loser.Clear();
    EXPECT_EQ(loser.GetStageLose(), 0);
}

TEST_F(EventRecords, ACareerEventPlacesATournamentsLosersByTheirRound)
{
    // Twenty is not a power of two, so the fifth round is only partly filled: places 16 to 19.
    constexpr int kField = 20;
    RaceResult tournament;
    ASSERT_TRUE(tournament.CreateTournamentItems(kField));
    EventResult rally;
    ASSERT_TRUE(rally.CreateRallyItems(kField));
    for (int i = 0; i < kField; ++i) {
        ASSERT_TRUE(tournament.AddResult(RecordRacer(i), kRecordDriver));
        ASSERT_TRUE(rally.AddResult(RecordRacer(i), kRecordDriver));
    }
    // Positions count from 0. Each doubling opens a new round: 1 is round 1, 2 and 3 round 2, 4 to
    // 7 round 3, 8 to 15 round 4, then round 5. That is the number of binary digits in the
    // position: 7 is 111 and gives 3, 8 is 1000 and gives 4. The cases sit on both edges of the
    // rounds.
    const struct {
        int position;
        int32_t round;
    } kCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {7, 3}, {8, 4}, {15, 4}, {16, 5}, {19, 5}};
    for (const auto& c : kCases) {
        // A new record for each case, since GetHasPosition has to start out false.
        CareerEventItemResults career;
        career.SetParticipant(RecordRacer(c.position));
        EXPECT_FALSE(career.GetHasPosition());
        career.Accumulate(tournament);
        EXPECT_EQ(career.GetPosition(), c.round) << c.position;
        EXPECT_TRUE(career.GetHasPosition());
        // The place is replaced, not added up: position 19 reads 5 after the tournament and 19
        // after the rally, not 24.
        career.Accumulate(rally);
        EXPECT_EQ(career.GetPosition(), c.position) << "any other event gives the place itself";
    }
}

TEST_F(EventRecords, CopiesTakeOnlyTheirOwnClassAndCareerCopiesLeaveHasPosition)
{
    CareerEventItemResults placed;
    placed.SetParticipant(RecordRacer(3));
    EventResult rally;
    ASSERT_TRUE(rally.CreateRallyItems(4));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rally.AddResult(RecordRacer(i), kRecordDriver));
    // R3 is at index 3, so the place becomes 3 and the has-position flag is set. The copies below
    // differ in that flag.
    placed.Accumulate(rally);

    CareerEventItemResults copy;
    ASSERT_TRUE(copy.CopyFrom(placed));
    EXPECT_EQ(copy.GetPosition(), 3);
    EXPECT_FALSE(copy.GetHasPosition()) << "a copy takes the place only";
    EXPECT_TRUE(copy.GetParticipant().IsEqual(RecordRacer(3))) << "and the base fields";
    // Clone and CopyFrom are not interchangeable here, as only the clone brings the flag along.
    // The clone belongs to the caller, who deletes it.
    ItemResults* clone = placed.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(static_cast<CareerEventItemResults*>(clone)->GetHasPosition()) << "a clone takes both";
    MemDeleteObject(clone);

    RallyItemResults rallyRecord;
    // Values that a new record does not have, so a field left out of the copy would show.
    rallyRecord.SetTotalTime(99.0f);
    rallyRecord.SetRetired(true);
    rallyRecord.SetPowerStagePosition(2);
    ChampItemResults champ;
    champ.SetPoints(7);
    // The class is checked before anything is written, so the refused copy leaves the 7 points
    // alone. Callers have to look at the return value.
    EXPECT_FALSE(champ.CopyFrom(rallyRecord));
    EXPECT_EQ(champ.GetPoints(), 7);
    RallyItemResults rallyCopy;
    ASSERT_TRUE(rallyCopy.CopyFrom(rallyRecord));
    EXPECT_EQ(rallyCopy.GetTotalTime(), 99.0f);
    EXPECT_TRUE(rallyCopy.IsRetired());
    EXPECT_EQ(rallyCopy.GetPowerStagePosition(), 2);

    TournamentItemResults tournament;
    tournament.SetStageWon(4);
    TournamentItemResults tournamentCopy;
    ASSERT_TRUE(tournamentCopy.CopyFrom(tournament));
    EXPECT_EQ(tournamentCopy.GetStageWon(), 4);
    EXPECT_FALSE(tournamentCopy.CopyFrom(champ));
}

TEST_F(EventRecords, ChallengeAndTimeAttackKeepAWholeCopyOfTheRun)
{
    CAbsVehicleResults run;
    // Three fields stand in for the whole run; the top speed and the cuts have no part in the
    // rally sums above.
    run.fRaceTime = 77.0f;
    run.fMaxSpeed = 180.0f;
    run.iNOfCuts = 3;
    ChallengeItemResults challenge;
    challenge.SetFromVehicleResults(RecordRacer(0), kRecordDriver, run);
    EXPECT_EQ(challenge.GetVehicleResults().fRaceTime, 77.0f);
    EXPECT_EQ(challenge.GetVehicleResults().iNOfCuts, 3);
    EXPECT_TRUE(challenge.GetParticipant().IsEqual(RecordRacer(0)));

    ChallengeItemResults other;
    ASSERT_TRUE(other.CopyFrom(challenge));
    EXPECT_EQ(other.GetVehicleResults().fMaxSpeed, 180.0f);
    TimeAttackItemResults timeAttack;
    // Both classes keep the same kind of run, yet the copy goes by class and not by content. The
    // target still shows a race time of 0.
    EXPECT_FALSE(timeAttack.CopyFrom(challenge)) << "a sibling class is refused";
    EXPECT_EQ(timeAttack.GetVehicleResults().fRaceTime, 0.0f);
    ItemResults* clone = challenge.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTypeDescriptor(), &kChallengeItemResultsType);
    EXPECT_EQ(static_cast<ChallengeItemResults*>(clone)->GetVehicleResults().fRaceTime, 77.0f);
    MemDeleteObject(clone);

    // Clear also wipes the kept run, unlike the rally record, which holds on to its power-stage
    // place.
    challenge.Clear();
    EXPECT_EQ(challenge.GetVehicleResults().fRaceTime, 0.0f);
    EXPECT_EQ(challenge.GetVehicleResults().iNOfCuts, 0);
}

TEST(EventResultPools, EachCreateMakesItsRecordClassAndTypedGettersTakeOnlyTheirs)
{
    using Create = bool (EventResult::*)(uint32_t);
    // Pairs each create method, called through a member pointer, with the record class its pool
    // must hold. A new create method needs a row here to be tested.
    const struct {
        Create create;
        const ZUN::TypeDescriptor* type;
    } kPools[] = {
        {&EventResult::CreateSingleStageItems, &kSingleStageItemResultsType},
        {&EventResult::CreateChallengeItems, &kChallengeItemResultsType},
        {&EventResult::CreateRallyItems, &kRallyItemResultsType},
        {&EventResult::CreateChampItems, &kChampItemResultsType},
        {&EventResult::CreateTournamentItems, &kTournamentItemResultsType},
        {&EventResult::CreateTimeAttackItems, &kTimeAttackItemResultsType},
        {&EventResult::CreateSuperSingleStageItems, &kSuperSingleStageItemResultsType},
        {&EventResult::CreatePowerStageItems, &kPowerStageItemResultsType},
        {&EventResult::CreateCareerEventItems, &kCareerEventItemResultsType},
    };
    for (const auto& pool : kPools) {
        EventResult r;
        ASSERT_TRUE((r.*pool.create)(2));
        // A second create is refused even with the same class and count, so the choice of record
        // class is made once for a result.
        EXPECT_FALSE((r.*pool.create)(2)) << "once";
        // The class id is known from the pool alone, before a first result is added.
        EXPECT_EQ(r.GetItemClassId(), pool.type->GetId());
        ASSERT_TRUE(r.AddResult(RecordRacer(0), kRecordDriver));
        EXPECT_EQ(r.GetResult(0)->GetTypeDescriptor(), pool.type);
        // Entry 0 exists in each of the pools, so a null from a typed getter means the wrong class
        // and not an empty result.
        const bool tournament = pool.type == &kTournamentItemResultsType;
        EXPECT_EQ(r.GetTournamentResult(0) != nullptr, tournament);
        EXPECT_EQ(r.FindTournamentResult(RecordRacer(0)) != nullptr, tournament);
        EXPECT_EQ(r.GetSuperSingleStageResult(0) != nullptr, pool.type == &kSuperSingleStageItemResultsType);
    }
}
