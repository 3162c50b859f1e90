// The online series: races stored as rows, standings by the shipped points tables or by
// total time, the decided test, and the host's state written and read back by clients.
#include <gtest/gtest.h>

#include <limits>

#include "OnlineTestSupport.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "libs/db/ChampionshipPoints.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

using GameData::OLChampionship;
using GameData::OLParticipantKey;
using GameData::OLRaceDescription;
using GameData::OLSingleStageItemResult;
using onlinetest::BitPacker;
using onlinetest::Row;

namespace {

using Rows = std::vector<OLSingleStageItemResult>;

// Fixture for the series tests: Run plays a list of races through one series and one results
// object, and the tests then query that series. A Row is given as id, total time, distance to the
// end, disconnected flag and type, and the order of the rows in a race is the finishing order that
// gives the places.
class OnlineSeries : public onlinetest::ShippedDatabase {
protected:
    // Runs the races in order under the rule, advancing between them (not after the last).
    void Run(uint32_t raceCount, uint32_t rule, const std::vector<Rows>& races)
    {
        // The third argument is the clear flag, so descriptions set before Run are lost. Tests
        // that need them set them afterwards.
        series.Setup(raceCount, 0, true, rule);
        series.SetCurrentRaceToFirst();
        for (size_t i = 0; i < races.size(); ++i) {
            // Because the advance comes before each race but the first, n races leave the index at
            // n - 1. The last race is then still the current one, which the includeCurrent-style
            // flag of GetPoints and GetTotalTime depends on.
            if (i) series.AdvanceRace();
            // The same results object is refilled for each race, so the series has to hold its own
            // rows. The stream tests read race 0 after race 2 has been filled.
            onlinetest::FillRace(result, races[i]);
            series.OnRaceFinished(result);
        }
    }
    static OLParticipantKey Key(uint64_t id, uint8_t type = 0) { return OLParticipantKey{id, type}; }

    OLChampionship series;
    GameData::OLRaceResults result;
};

// The expected totals of the time rule are built on this value, so they hold while the shared
// configuration keeps its default.
const float kNotFinished = 60.0f; // the online configuration's time without "Data\OLConfig.xml"

} // namespace

TEST(OLChampionship, ANewSeriesHasNotStartedAndCountsNothing)
{
    OLChampionship c;
    EXPECT_FALSE(c.HasStarted());
    // -1 means that no race is current yet; SetCurrentRaceToFirst moves the index to 0.
    EXPECT_EQ(c.GetCurrentRaceIndex(), -1);
    EXPECT_EQ(c.GetPointsRule(), 1u);
    EXPECT_EQ(c.GetRaceCount(), 0u);
    EXPECT_EQ(c.GetPoints(OLParticipantKey{1, 0}, false), 0);
    // No total is reported as -1, not 0, so it cannot be taken for a very fast time. Points have
    // no such marker and give 0.
    EXPECT_EQ(c.GetTotalTime(OLParticipantKey{1, 0}, false), -1.0f);
    EXPECT_FALSE(c.IsOver());
    EXPECT_FALSE(c.IsDecided());
    EXPECT_EQ(c.GetCurrentSnapshot(), nullptr);
    NET::BitStream s;
    EXPECT_FALSE(c.WriteAll(s)) << "nothing to send before the first race";
    // A refused write must leave the stream untouched, or half a message could follow whatever the
    // caller had put there.
    EXPECT_EQ(s.GetBitLength(), 0u);
}

TEST(OLChampionship, SetupSizesTheRacesAndTheTimeSnapshotsUpToSeven)
{
    OLChampionship c;
    // The arguments are the race count, a value handed back by GetValue, the clear flag and the
    // rule.
    c.Setup(5, 9, true, OLChampionship::kRuleTotalTime);
    EXPECT_EQ(c.GetRaceCount(), 5u);
    EXPECT_EQ(c.GetValue(), 9u);
    EXPECT_TRUE(c.IsTimeRule());
    EXPECT_EQ(c.GetRaceDescription(4)->m_oTrack, ZUN::CObjectId()) << "cleared: two empty ids";
    c.SetRaceDescription(4, OLRaceDescription{ZUN::CObjectId("TRACK_A"), ZUN::CObjectId("B")});
    EXPECT_EQ(c.GetRaceDescription(4)->m_oTrack, ZUN::CObjectId("TRACK_A"));
    // Index 5 is one past the last of five races. The write has to be dropped, because if it
    // landed in the shared empty record every later read out of range would return TRACK_X.
    c.SetRaceDescription(5, OLRaceDescription{ZUN::CObjectId("TRACK_X"), ZUN::CObjectId()});
    EXPECT_EQ(c.GetRaceDescription(5)->m_oTrack, ZUN::CObjectId()) << "past the count: the shared empty record";
    c.Setup(20, 0, false, OLChampionship::kRuleChampionship);
    EXPECT_EQ(c.GetRaceCount(), 13u) << "race storage for 13";
    EXPECT_EQ(c.GetRaceDescription(4)->m_oTrack, ZUN::CObjectId("TRACK_A")) << "kept without the clear flag";
    // Setting the local participant also empties the series, so it has to come before Setup or
    // ReadAll. The client tests below keep to that order.
    c.SetLocalParticipant(77);
    EXPECT_EQ(c.GetRaceCount(), 0u);
    EXPECT_EQ(c.GetLocalParticipant(), (OLParticipantKey{77, 0}));
}

TEST_F(OnlineSeries, ChampionshipPointsSumTheShippedTableForEachPlace)
{
    // Player 5 first in race 0 and third in race 1.
    Run(3, OLChampionship::kRuleChampionship,
        {{Row(5, 80.0f), Row(6, 81.0f), Row(7, 82.0f)}, {Row(6, 70.0f), Row(7, 71.0f), Row(5, 72.0f)}});
    // Three races were set up and two were run, so race 1 is still current and its points depend
    // on the flag.
    ASSERT_EQ(series.GetCurrentRaceIndex(), 1);
    EXPECT_EQ(series.GetPoints(Key(5), true), DB::GetChampionshipPoints(0) + DB::GetChampionshipPoints(2));
    EXPECT_EQ(series.GetPoints(Key(5), true), 25 + 15);
    EXPECT_EQ(series.GetPoints(Key(5), false), 25) << "without the current race";
    EXPECT_EQ(series.GetPoints(Key(99), true), 0);

    const auto& st = series.GetStandings();
    // The entries are sorted by points, highest first: player 6 leads although 5 won race 0.
    ASSERT_EQ(st.m_uiCount, 3u);
    // 6: 18 + 25, 5: 25 + 15, 7: 15 + 18.
    EXPECT_EQ(st.m_aEntries[0].GetKey(), Key(6));
    EXPECT_EQ(st.m_aEntries[0].m_iPoints, 43);
    EXPECT_EQ(st.m_aEntries[1].GetKey(), Key(5));
    EXPECT_EQ(st.m_aEntries[2].GetKey(), Key(7));
    // Places count from 0. After race 0 the order was 5, 6, 7 with 25, 18 and 15 points, so 6
    // stood at index 1 and 5 at index 0.
    EXPECT_EQ(st.m_aEntries[0].m_uiPlaceBeforeLastRace, 1u) << "second after race 0";
    EXPECT_EQ(st.m_aEntries[1].m_uiPlaceBeforeLastRace, 0u);
}

// A row's place is its index among all rows, disconnected ones included. Player 5 holds place 0
// without scoring, and 6 gets the 18 points of place 1 and does not move up to 25.
TEST_F(OnlineSeries, ADisconnectedRowScoresNothingButKeepsItsPlayerInTheStandings)
{
    Run(2, OLChampionship::kRuleChampionship, {{Row(5, 70.0f, 0.0f, true), Row(6, 81.0f)}});
    EXPECT_EQ(series.GetPoints(Key(5), true), 0);
    EXPECT_EQ(series.GetPoints(Key(6), true), 18) << "place 1 still scores its place";
    ASSERT_EQ(series.GetStandings().m_uiCount, 2u);
    EXPECT_EQ(series.GetStandings().m_aEntries[1].GetKey(), Key(5));
}

// Both players reach 25 + 18 = 43. The larger id won race 0 and led after it, yet the smaller id
// comes first, so under the points rule neither the previous place nor the row order breaks a tie.
// The time rule differs: there the previous place is asked before the key.
TEST_F(OnlineSeries, EqualPointsAreOrderedByTypeThenIdNeverByArrival)
{
    // Over two races each player wins once.
    Run(2, OLChampionship::kRuleChampionship,
        {{Row(0x0000000200000000ull, 80.0f), Row(0x0000000100000000ull, 81.0f)},
         {Row(0x0000000100000000ull, 80.0f), Row(0x0000000200000000ull, 81.0f)}});
    const auto& st = series.GetStandings();
    EXPECT_EQ(st.m_aEntries[0].GetKey(), Key(0x0000000100000000ull)) << "the smaller id, high word first";

    OLChampionship typed;
    typed.Setup(1, 0, true, OLChampionship::kRuleChampionship);
    typed.SetCurrentRaceToFirst();
    // Both rows are disconnected, which makes it 0 points each. Id 1 has the smaller id and the
    // earlier row but type 1, so id 9 with type 0 goes ahead.
    onlinetest::FillRace(result, {Row(1, 80.0f, 0.0f, true, 1), Row(9, 81.0f, 0.0f, true, 0)});
    typed.OnRaceFinished(result);
    EXPECT_EQ(typed.GetStandings().m_aEntries[0].GetKey(), Key(9, 0)) << "no points either: the smaller type first";
}

TEST_F(OnlineSeries, AbsentOrUnfinishedPlayersAreChargedTheBestTimeOrSixHundredPlusThePenalty)
{
    // A total time of -1 marks a row that did not finish. Its distance to the end (200, 10, 20)
    // does not enter the charge: in race 2 both players are charged the same 660.
    Run(3, OLChampionship::kRuleTotalTime,
        {{Row(5, 80.0f), Row(6, 90.0f)},
         {Row(6, 100.0f), Row(5, -1.0f, 200.0f)},
         {Row(5, -1.0f, 10.0f), Row(6, -1.0f, 20.0f)}});
    // Race 0: 80 / 90. Race 1: 5 unfinished: 100 + 60; race 2: nobody finished: 600 + 60 each.
    EXPECT_FLOAT_EQ(series.GetTotalTime(Key(5), true), 80.0f + 100.0f + kNotFinished + 600.0f + kNotFinished);
    EXPECT_FLOAT_EQ(series.GetTotalTime(Key(6), true), 90.0f + 100.0f + 600.0f + kNotFinished);
    // With false the current race 2 is left out, giving 140 + 160 = 300. The sum also works for a
    // key that no race holds, since each race without a finishing row is charged the same way.
    EXPECT_FLOAT_EQ(series.GetTotalTime(Key(7), false), 80.0f + kNotFinished + 100.0f + kNotFinished)
        << "absent from both races";
    EXPECT_EQ(series.GetPoints(Key(5), true), 0) << "the time rule gives no points";

    const auto* snap = series.GetCurrentSnapshot();
    ASSERT_NE(snap, nullptr);
    // Player 7 can be asked for a total but gets no entry; the snapshot lists the players that
    // have rows.
    ASSERT_EQ(snap->m_uiCount, 2u);
    EXPECT_EQ(snap->m_aEntries[0].GetKey(), Key(6));
    EXPECT_FLOAT_EQ(snap->m_aEntries[0].m_fTotalTime, 850.0f);
    // After race 1 player 6 had 190 against 240 for player 5, which is the order the previous
    // places record.
    EXPECT_EQ(snap->m_aEntries[0].m_uiPreviousPlace, 0u) << "6 led after race 1";
    EXPECT_EQ(snap->m_aEntries[1].m_uiPreviousPlace, 1u);
    // Earlier snapshots stay as they were: after race 0 alone, 80 beats 90 and player 5 leads.
    EXPECT_EQ(series.GetSnapshot(0)->m_aEntries[0].GetKey(), Key(5));
}

TEST_F(OnlineSeries, EqualTotalsGoByThePreviousPlaceFirst)
{
    // After race 0: 9 ahead of 1; race 1 evens the totals, so 9 stays first though its id is larger.
    Run(2, OLChampionship::kRuleTotalTime, {{Row(9, 80.0f), Row(1, 81.0f)}, {Row(1, 70.0f), Row(9, 71.0f)}});
    const auto* snap = series.GetCurrentSnapshot();
    ASSERT_NE(snap, nullptr);
    // Both totals are 151 (80 + 71 and 81 + 70). Whole seconds add up exactly in a float, so the
    // tie is real and the order below comes from the tie-break, not from rounding.
    EXPECT_FLOAT_EQ(snap->m_aEntries[0].m_fTotalTime, snap->m_aEntries[1].m_fTotalTime);
    EXPECT_EQ(snap->m_aEntries[0].GetKey(), Key(9));
}

// Snapshots exist for indices 0 to 6, while totals are summed from the stored races. After nine
// races of 10 seconds the last snapshot stands at 70 and the total at 90.
TEST_F(OnlineSeries, TimeRaceEightAndLaterCountInTheTotalsWithoutASnapshot)
{
    std::vector<Rows> races;
    for (int i = 0; i < 9; ++i) races.push_back({Row(5, 10.0f), Row(6, 20.0f)});
    Run(9, OLChampionship::kRuleTotalTime, races);
    EXPECT_EQ(series.GetCurrentRaceIndex(), 8);
    // The current snapshot is null here, not the last one that was kept, so a caller has to check
    // it even in a running time series.
    EXPECT_EQ(series.GetCurrentSnapshot(), nullptr) << "no snapshot past the seventh";
    EXPECT_EQ(series.GetSnapshot(7), nullptr);
    EXPECT_FLOAT_EQ(series.GetSnapshot(6)->m_aEntries[0].m_fTotalTime, 70.0f);
    EXPECT_FLOAT_EQ(series.GetTotalTime(Key(5), true), 90.0f);
}

// Three wins give 6 points against 3, a lead of 3. If the second player drops out once, it is 6
// against 2, a lead of 4. With five races and index 2 there are 5 - 2 = 3 left counting the
// current one, and the lead must be larger than that to decide the series.
TEST_F(OnlineSeries, SuperSpecialLeadOfThreeWithThreeRacesLeftIsNotDecidedFourIs)
{
    // Shipped super special stage points: 2, 1, then 0.
    struct Case {
        bool secondDropsOutOnce;
        uint32_t lead;
        bool decided;
    };
    for (const Case c : {Case{false, 3, false}, Case{true, 4, true}}) {
        OLChampionship& s = series;
        // Both cases use the fixture's one series, so the state of the first has to be gone before
        // the second runs.
        s.Reset();
        Run(5, OLChampionship::kRuleSuperSpecialStage,
            {{Row(1, 50.0f), Row(2, 51.0f)},
             {Row(1, 50.0f), Row(2, 51.0f, 0.0f, c.secondDropsOutOnce)},
             {Row(1, 50.0f), Row(2, 51.0f)}});
        ASSERT_EQ(s.GetCurrentRaceIndex(), 2);
        // Checks that the rows really produced the intended lead. The entries are sorted, so the
        // difference is not negative; a negative one would wrap to a huge unsigned number and fail
        // here.
        ASSERT_EQ(uint32_t(s.GetStandings().m_aEntries[0].m_iPoints - s.GetStandings().m_aEntries[1].m_iPoints), c.lead);
        s.UpdateDecided();
        EXPECT_EQ(s.IsDecided(), c.decided) << c.lead;
        // A decided series counts as over although the index, 2, is still short of the race count,
        // 5.
        EXPECT_EQ(s.IsOver(), c.decided);
        // Two races after the current one.
        EXPECT_TRUE(s.IsLeadBeyondReach()) << "a lead of 3 or 4 is beyond the 2 races after this one";
    }
}

// The two ways of measuring give different answers here: a lead of 4 would exceed both the 3 races
// left and the 2 after this one, while the lead of 2 exceeds neither.
TEST_F(OnlineSeries, WithThreePlayersTheLeadIsOverTheSecondNotOverNobody)
{
    // 1 wins twice (4), 2 is second twice (2): a lead of 2 over the second, not 4 over
    // nobody, with 3 races left.
    Run(4, OLChampionship::kRuleSuperSpecialStage,
        {{Row(1, 50.0f), Row(2, 51.0f), Row(3, 52.0f)}, {Row(1, 50.0f), Row(2, 51.0f), Row(3, 52.0f)}});
    ASSERT_EQ(series.GetStandings().m_uiCount, 3u);
    series.UpdateDecided();
    EXPECT_FALSE(series.IsDecided());
    EXPECT_FALSE(series.IsLeadBeyondReach()) << "2 is not beyond the 2 races after this one";
}

TEST_F(OnlineSeries, ThePowerStageIsTheSixthTimeRaceOnAStageInACategoryThatAllowsIt)
{
    OLChampionship& s = series;
    s.Setup(7, 0, true, OLChampionship::kRuleTotalTime);
    s.SetCurrentRaceToFirst();
    // Five advances from index 0 give index 5, the sixth race. No results are stored, so the
    // answer rests on index, rule and category alone.
    for (int i = 0; i < 5; ++i) s.AdvanceRace();
    ASSERT_EQ(s.GetCurrentRaceIndex(), 5);
    ZUN::CObjectId allowing, refusing;
    // GetCategory returns null past the last category, which ends the loop. Each id ends up as the
    // last category of its kind, or stays empty if there is none.
    for (size_t i = 0; const DB::Category* c = DB::GetCategory(i); ++i)
        (c->m_bAllowsPowerStage ? allowing : refusing) = c->m_oId;
    ASSERT_NE(allowing, ZUN::CObjectId()) << "the shipped categories hold one that allows a power stage";
    EXPECT_TRUE(s.IsPowerStageRace(allowing));
    // The shipped data need not hold a category that refuses, so this check runs only if one was
    // found.
    if (refusing != ZUN::CObjectId()) EXPECT_FALSE(s.IsPowerStageRace(refusing));
    s.AdvanceRace();
    EXPECT_FALSE(s.IsPowerStageRace(allowing)) << "the seventh race";
    OLChampionship points;
    points.Setup(7, 0, true, OLChampionship::kRuleChampionship);
    points.SetCurrentRaceToFirst();
    for (int i = 0; i < 5; ++i) points.AdvanceRace();
    EXPECT_FALSE(points.IsPowerStageRace(allowing)) << "only the time rule";
}

// The three series show the three outcomes: a lead too small for the races to come, a rule that
// answers true without any results, and no standings at all, where nobody leads.
TEST_F(OnlineSeries, LeadBeyondReachCountsTheRacesAfterTheCurrentOne)
{
    Run(5, OLChampionship::kRuleSuperSpecialStage, {{Row(1, 50.0f), Row(2, 51.0f)}});
    EXPECT_FALSE(series.IsLeadBeyondReach()) << "a lead of 1 with 4 races after";
    OLChampionship points;
    points.Setup(5, 0, true, OLChampionship::kRuleChampionship);
    points.SetCurrentRaceToFirst();
    // True here does not mean that the series is won. Under the other rules the question does not
    // hold anything back, even before the first result.
    EXPECT_TRUE(points.IsLeadBeyondReach()) << "only the super special rule ends early";
    OLChampionship empty;
    empty.Setup(5, 0, true, OLChampionship::kRuleSuperSpecialStage);
    empty.SetCurrentRaceToFirst();
    EXPECT_FALSE(empty.IsLeadBeyondReach());
}

TEST_F(OnlineSeries, AdvanceListsTheStandingsAndStopsPastTheLastRace)
{
    Run(2, OLChampionship::kRuleChampionship, {{Row(4, 50.0f), Row(3, 51.0f)}});
    auto a = series.AdvanceRace();
    EXPECT_EQ(a.m_iOldRace, 0);
    EXPECT_EQ(a.m_uiRaceCount, 2u);
    ASSERT_EQ(series.GetParticipantCount(), 2u);
    // Advancing lists the players in the order of the standings: 4 with 25 points, then 3 with 18.
    // Sorted by key, 3 would be at index 0.
    EXPECT_EQ(series.FindParticipant(Key(3)), 1);
    // The type is part of the key, so the same id with another type is not found.
    EXPECT_EQ(series.FindParticipant(Key(3, 1)), -1);
    EXPECT_TRUE(series.IsLastRace());
    // Leaving the last race moves the index to 2, equal to the race count. That is the finished
    // state, and a further advance must not go beyond it.
    series.AdvanceRace();
    EXPECT_EQ(series.GetCurrentRaceIndex(), 2);
    series.AdvanceRace();
    EXPECT_EQ(series.GetCurrentRaceIndex(), 2) << "no further than the race count";
    EXPECT_TRUE(series.IsOver());
}

TEST_F(OnlineSeries, ARaceKeepsItsFirstSixteenRows)
{
    GameData::OLRaceResults big;
    // Makes room for 17 rows first, one more than a race of the series stores.
    ASSERT_TRUE(big.CreateOLSingleStageItems(17));
    Rows rows;
    // The times rise with the id, so id n lands at place n - 1 and id 17 is the row that is cut
    // off.
    for (uint64_t id = 1; id <= 17; ++id) rows.push_back(Row(id, 50.0f + float(id)));
    onlinetest::FillRace(big, rows);
    series.Setup(1, 0, true, OLChampionship::kRuleChampionship);
    // Stores straight into race 0 without a current race or OnRaceFinished, so the limit is tested
    // on the storing step itself.
    series.StoreRaceResults(0, big);
    EXPECT_TRUE(series.HasResultsChanged());
    EXPECT_EQ(series.GetRace(0)->m_uiCount, 16u);
    EXPECT_EQ(series.FindParticipantResultRow(0, Key(17)), nullptr);
    uint32_t place = 0;
    ASSERT_NE(series.FindParticipantResultRow(0, Key(16), &place), nullptr);
    EXPECT_EQ(place, 15u);
}

namespace {

// Packs one row as the messages hold it. The index points into the participant list at the head of
// the message, so a row carries no id, and its 10 bits plus one flag bit leave what follows off
// the byte boundaries.
BitPacker& PackRow(BitPacker& p, uint32_t index, bool out, float total, float toEnd)
{
    return p.Bits(index, 10).Bit(out).Bits(0, 64).Bits(0, 64).Float(total).Float(toEnd);
}

// Three races: A (0x20, type 0) in all, B (0x10, type 1) in the first two, C (0x05, type 1)
// in the last; sorted list A, C, B.
std::vector<uint8_t> ThreeRacesExpected()
{
    BitPacker p;
    // The list is in key order, not by standing: type 0 first, then 0x05 before 0x10 within type
    // 1. By points B (43) would come before C (0). Each entry is a 64-bit id and one bit for the
    // type.
    p.Byte(3).Bits(0x20, 64).Bit(false).Bits(0x05, 64).Bit(true).Bits(0x10, 64).Bit(true);
    // The race count is sent less one, so 3 races are written as 2. The next byte is the number of
    // rows in race 0.
    p.Byte(2);
    p.Byte(2);
    PackRow(p, 0, false, 80.0f, 0.0f);
    // Index 2 is B, the third in the list above; index 1, C, first appears in the last race.
    PackRow(p, 2, false, 85.0f, 0.0f);
    p.Byte(2);
    PackRow(p, 2, false, 70.0f, 0.0f);
    PackRow(p, 0, false, -1.0f, 12.5f);
    p.Byte(2);
    PackRow(p, 1, true, 90.0f, 0.0f);
    PackRow(p, 0, false, 91.0f, 0.0f);
    // The descriptions follow after the rows of all races, two 64-bit ids for each race.
    for (uint64_t i = 0; i < 3; ++i) p.Bits(0x100 + i, 64).Bits(0x200 + i, 64);
    return p.Bytes();
}

} // namespace

class OnlineSeriesStream : public OnlineSeries {
protected:
    // Covers the row states a message must carry: finished, unfinished with a distance to the end,
    // and disconnected in first place.
    void RunThreeRaces()
    {
        Run(3, OLChampionship::kRuleChampionship,
            {{Row(0x20, 80.0f), Row(0x10, 85.0f, 0.0f, false, 1)},
             {Row(0x10, 70.0f, 0.0f, false, 1), Row(0x20, -1.0f, 12.5f)},
             {Row(0x05, 90.0f, 0.0f, true, 1), Row(0x20, 91.0f)}});
        // Has to follow Run, whose Setup clears the descriptions. Each race and each field gets
        // its own value, so a swap would show in the bytes.
        for (uint32_t i = 0; i < 3; ++i)
            series.SetRaceDescription(i, OLRaceDescription{ZUN::CObjectId::FromHash(0x100 + i),
                                                           ZUN::CObjectId::FromHash(0x200 + i)});
    }
};

TEST_F(OnlineSeriesStream, WriteAllAfterThreeRacesIsPinnedAndListsEachPlayerOnce)
{
    RunThreeRaces();
    NET::BitStream s;
    ASSERT_TRUE(series.WriteAll(s));
    EXPECT_EQ(onlinetest::Written(s), ThreeRacesExpected());
}

TEST_F(OnlineSeriesStream, AClientReadsTheHostsStateAndMarksItsOwnRows)
{
    RunThreeRaces();
    NET::BitStream s;
    ASSERT_TRUE(series.WriteAll(s));

    OLChampionship client;
    // Must come before ReadAll: it empties the series, and the rows are marked as local by
    // comparing their keys with this one.
    client.SetLocalParticipant(0x20);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    const char* reason = nullptr;
    ASSERT_TRUE(client.ReadAll(in, true, &reason)) << reason;
    // The host is still at race 2. The client stands one past the last race it read, so all three
    // count as earlier races.
    EXPECT_EQ(client.GetCurrentRaceIndex(), 3);
    EXPECT_TRUE(client.HasResultsChanged());
    ASSERT_EQ(client.GetParticipantCount(), 3u);
    EXPECT_EQ(client.GetParticipant(1), (OLParticipantKey{0x05, 1}));
    EXPECT_EQ(client.GetRaceCount(), 3u);
    EXPECT_EQ(client.GetRaceDescription(1)->m_oSecond, ZUN::CObjectId::FromHash(0x201));
    for (uint32_t race = 0; race < 3; ++race) {
        ASSERT_EQ(client.GetRace(race)->m_uiCount, 2u);
        for (uint32_t i = 0; i < 2; ++i) {
            const OLSingleStageItemResult& row = client.GetRace(race)->m_aRows[i];
            EXPECT_EQ(row.GetPlayer().m_bIsLocal, (row.GetParticipantKey() == OLParticipantKey{0x20, 0}));
            EXPECT_EQ(row.GetParticipantKey(), series.GetRace(race)->m_aRows[i].GetParticipantKey());
        }
    }
    EXPECT_TRUE(client.GetRace(2)->m_aRows[0].GetPlayer().m_bDisconnected);
    EXPECT_EQ(client.GetRace(1)->m_aRows[1].GetLapResults().GetDistanceToEnd(), 12.5f);
    // The message carries no points rule, so the client sets it here, with the clear flag off to
    // keep the races just read. Player 0x20 then has places 0, 1 and 1; the unfinished race still
    // scores its place.
    client.Setup(3, 0, false, OLChampionship::kRuleChampionship);
    EXPECT_EQ(client.GetPoints(OLParticipantKey{0x20, 0}, false), 25 + 18 + 18);
}

TEST_F(OnlineSeriesStream, ReadRaceTakesOneRaceAndLeavesTheCurrentRaceAfterIt)
{
    RunThreeRaces();
    NET::BitStream s;
    ASSERT_TRUE(series.WriteRace(s));
    const std::vector<uint8_t> expected = [] {
        BitPacker p;
        // The list holds the players of this race, so B is missing and C keeps index 1. The first
        // 2 after the list is the race index, the second the number of rows.
        p.Byte(2).Bits(0x20, 64).Bit(false).Bits(0x05, 64).Bit(true).Byte(2).Byte(2);
        PackRow(p, 1, true, 90.0f, 0.0f);
        PackRow(p, 0, false, 91.0f, 0.0f);
        p.Bits(0x102, 64).Bits(0x202, 64);
        return p.Bytes();
    }();
    EXPECT_EQ(onlinetest::Written(s), expected);

    OLChampionship client;
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(client.ReadRace(in, true));
    EXPECT_EQ(client.GetCurrentRaceIndex(), 3);
    EXPECT_EQ(client.GetRace(2)->m_uiCount, 2u);
    // Races before the one received stay empty; ReadRace does not fill them in.
    EXPECT_EQ(client.GetRace(0)->m_uiCount, 0u);
}

TEST_F(OnlineSeriesStream, BadMessagesAreRefusedWholeCountedAndChangeNothing)
{
    RunThreeRaces();
    NET::BitStream good;
    ASSERT_TRUE(series.WriteAll(good));
    const std::vector<uint8_t> all = onlinetest::Written(good);

    // Writes a valid head with ids from 1 up and type 0. Each case goes on from there, so that a
    // single thing is wrong with it.
    auto header = [](uint32_t participants, uint32_t racesMinusOne) {
        BitPacker p;
        p.Byte(uint8_t(participants));
        for (uint32_t i = 0; i < participants && i < 17; ++i) p.Bits(i + 1, 64).Bit(false);
        return p.Byte(uint8_t(racesMinusOne));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool race;
        bool fromHost;
    };
    std::vector<Case> cases;
    cases.push_back({"not from the host", all, false, false});
    // One more than the 16 allowed. The rest is complete, one race without rows and its
    // description, so the refusal cannot come from missing data.
    cases.push_back({"17 participants", header(17, 0).Byte(0).Bits(0, 128).Bytes(), false, true});
    cases.push_back({"14 races", [&] {
                         BitPacker p = header(1, 13);
                         for (int i = 0; i < 14; ++i) p.Byte(0);
                         return p.Bits(0, 14 * 128).Bytes();
                     }(),
                     false, true});
    cases.push_back({"17 rows", [&] {
                         BitPacker p = header(1, 0);
                         p.Byte(17);
                         for (int i = 0; i < 17; ++i) PackRow(p, 0, false, 1.0f, 0.0f);
                         return p.Bits(0, 128).Bytes();
                     }(),
                     false, true});
    // The good row holds 55 where the client already has 80. A reader that stored rows as they
    // came would leave 55 behind when the second row is refused.
    cases.push_back({"a time that is not finite after a good row", [&] {
                         BitPacker p = header(1, 0);
                         p.Byte(2);
                         PackRow(p, 0, false, 55.0f, 0.0f);
                         PackRow(p, 0, false, std::numeric_limits<float>::infinity(), 0.0f);
                         return p.Bits(0, 128).Bytes();
                     }(),
                     false, true});
    // The loss falls in the last description, after all rows were readable, so nothing may be
    // applied until the whole message has been read.
    cases.push_back({"cut short", std::vector<uint8_t>(all.begin(), all.end() - 2), false, true});
    // Valid indices are 0 to 12. This case goes through ReadRace, where the byte is the race index
    // itself.
    cases.push_back({"race index 13", header(1, 13).Byte(0).Bits(0, 128).Bytes(), true, true});

    for (const Case& c : cases) {
        // Each case gets a new client that has read the good message, so the count of refused
        // messages is exactly 1 and any change to the state stands out.
        OLChampionship client;
        client.SetLocalParticipant(0x20);
        NET::BitStream first(all.data(), uint32_t(all.size()));
        ASSERT_TRUE(client.ReadAll(first, true));
        NET::BitStream in(c.bytes.data(), uint32_t(c.bytes.size()));
        const char* reason = nullptr;
        const bool ok = c.race ? client.ReadRace(in, c.fromHost, &reason) : client.ReadAll(in, c.fromHost, &reason);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(reason, nullptr) << c.what;
        EXPECT_EQ(client.GetRefusedMessageCount(), 1u) << c.what;
        EXPECT_EQ(client.GetCurrentRaceIndex(), 3) << c.what;
        EXPECT_EQ(client.GetParticipantCount(), 3u) << c.what;
        EXPECT_EQ(client.GetRace(0)->m_uiCount, 2u) << c.what;
        EXPECT_EQ(client.GetRace(0)->m_aRows[0].GetLapResults().GetTotalLapTime(), 80.0f) << c.what;
    }
}
