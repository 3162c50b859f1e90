// The experience of an online race: the stage rule (position, winning gap, special opponent)
// and the malus of unfinished races with the records it reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"
#include "libs/onlinelib/OLCheatExperience.h"
#include "libs/onlinelib/OLConsolationExperience.h"
#include "libs/onlinelib/OLMalusExperience.h"
#include "libs/onlinelib/OLRaceStatsExperience.h"
#include "libs/onlinelib/OLRallyChampExperience.h"
#include "libs/onlinelib/OLSSSWinExperience.h"
#include "libs/onlinelib/OLSSExperience.h"
#include "libs/onlinelib/UnfinishedRaceRecords.h"

namespace experience_gains_test {

using ONLINE::OLMalusExperience;
using ONLINE::UnfinishedRaceRecords;

// ComputeMalus takes the number of unfinished races, the full loss per race, the minimum loss per
// race and the player's points. It is static, so these cases need no owner, no records and no
// list.
TEST(MalusTest, TheLossGrowsWithTheRacesButKeepsThePlayerNearZero)
{
    // At 35 points one race costs 30, not the full 50, and leaves 5. At 120 points four races
    // would cost 200 at the full rate, but the loss is held to 100 and leaves 20. The minimum
    // still applies below that: at 5 points the loss is 10, which takes the player to -5.
    struct Case {
        int32_t races, points, expected;
    } cases[] = {
        {1, 5, -10},    {1, 35, -30},    {1, 120, -50},  {4, 120, -100}, {4, 1000, -200},
        {7, 1000, -200}, // a count above four costs as four
        {1, -300, -10}, // a player below zero loses the minimum per race
        {2, 0, -20},    {3, 10, -10}, {3, 120, -100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OLMalusExperience::ComputeMalus(c.races, -50, -10, c.points), c.expected)
            << c.races << " races at " << c.points << " points";
    // Values that are not losses give nothing; zero divisors do not fault.
    EXPECT_EQ(OLMalusExperience::ComputeMalus(1, 50, 10, 100), 0);
    EXPECT_EQ(OLMalusExperience::ComputeMalus(2, 0, 0, 100), 0);
}

// The steps build on one another: each count expected below depends on the records left by the
// calls before it, so a step can't be moved or dropped alone.
TEST(UnfinishedRaceRecordsTest, RecordsCountPerCategoryAndKindWithinTheirLimits)
{
    UnfinishedRaceRecords records;
    // All twelve calls name the same category and flags, so they share one record, and the last
    // two find it full and change nothing.
    for (int i = 0; i < 12; ++i) records.CountUp(7, false, false);
    ASSERT_EQ(records.GetRecordCount(), 1u);
    EXPECT_EQ(records.GetRecord(0).m_uiCount, 10) << "a count never goes above 10";
    // A record is keyed by the category and both flags together. Category 7 therefore gets a
    // second and a third record here instead of raising the count of the first.
    records.CountUp(7, true, false);
    records.CountUp(7, false, true);
    EXPECT_EQ(records.GetRecordCount(), 3u);
    // Three records exist, so categories 100 to 106 fill the places up to ten, and 107 to 109 are
    // dropped without an error.
    for (uint64_t category = 100; category < 110; ++category) records.CountUp(category, false, false);
    EXPECT_EQ(records.GetRecordCount(), 10u) << "an eleventh record is not made";
    // This record has a count of 1, so counting it down removes it instead of keeping it at zero.
    records.CountDown(7, true, false);
    EXPECT_EQ(records.GetRecordCount(), 9u);
    EXPECT_EQ(records.GetRecord(1).m_uiSuperSpecialStage, 1) << "the records after it move up";
    // The twelve calls above left 10, not 12, so one step down gives 9. Calls beyond the limit are
    // not remembered.
    records.CountDown(7, false, false);
    EXPECT_EQ(records.GetRecord(0).m_uiCount, 9);
    // Counting down a category that has no record is a no-op: it neither makes a record nor
    // touches another one.
    records.CountDown(55, false, false);
    EXPECT_EQ(records.GetRecordCount(), 9u);
    records.Clear();
    EXPECT_EQ(records.GetRecordCount(), 0u);
}

// Plays the race and profile side that the experience rules query. The tests set its public
// members directly, and a change made after SetOwner is seen by the next Apply, so an Owner has to
// outlive the rule that points to it. The flags start out false, so a test has to switch on each
// source it wants the rule to find.
class Owner : public ONLINE::OLExperienceOwner {
public:
    const DB::OnlineRanks* GetOnlineRanks() const override { return &m_ranks; }
    int32_t GetOverallPoints() const override { return m_iPoints; }
    const UnfinishedRaceRecords* GetUnfinishedRaceRecords() const override { return &m_records; }
    const DB::Category* FindCategory(uint64_t id) const override
    {
        // The address of an int serves as an opaque category handle. It may be compared but not
        // dereferenced, because no DB::Category lies behind it. Any id other than 7 is unknown and
        // gives null.
        return id == 7 ? reinterpret_cast<const DB::Category*>(&m_categoryTag) : nullptr;
    }
    const std::vector<ONLINE::OLRaceResult>& GetRaceResults() const override { return m_aResults; }
    bool IsSuperSpecialStageEvent() const override { return m_bSuperSpecialEvent; }
    DB::ExperienceGain GetNamedBonus(const char* name) const override
    {
        // A name that matches none of the four below returns this default gain unchanged.
        DB::ExperienceGain gain;
        const std::string which(name);
        if (which == "SpecialOpponentBonus") gain.m_iPoints = 15;
        if (which == "RallyParticipation") gain.m_iPoints = 20;
        if (which == "ChampionshipParticipation") gain.m_iPoints = 40;
        // "ParticipationBonus" is worth nothing here: it is given all the same.
        if (which == "ParticipationBonus") gain.m_oTitle.SetFromName("OL_EXPERIENCE_PARTICIPATION", 0);
        return gain;
    }
    // The standing is written even when the answer is false, so a rule has to go by the return
    // value and not by what it finds in out. The two getters below work the same way.
    bool GetSeriesStanding(ONLINE::OLSeriesStanding& out) const override
    {
        out = m_series;
        return m_bInSeries;
    }
    bool GetGreenSectorCount(uint32_t& out) const override
    {
        out = m_uiGreenSectors;
        return m_bStatsContainer;
    }
    // The ordinary points are the same member that GetOverallPoints returns, so setting m_iPoints
    // moves both, while the super special stage points are separate.
    bool GetLocalGameDataPoints(bool superSpecial, int32_t& out) const override
    {
        out = superSpecial ? m_iSSSPoints : m_iPoints;
        return m_bGameData;
    }
    DB::OnlineRanks m_ranks;
    std::vector<ONLINE::OLRaceResult> m_aResults;
    bool m_bSuperSpecialEvent = false;
    // Enough for one unfinished race to cost its full 50, but too little for four to cost 200.
    int32_t m_iPoints = 120;
    UnfinishedRaceRecords m_records;
    // Only its address matters; the value is not read.
    int m_categoryTag = 0;
    ONLINE::OLSeriesStanding m_series;
    bool m_bInSeries = false;
    uint32_t m_uiGreenSectors = 0;
    bool m_bStatsContainer = false;
    bool m_bGameData = false;
    int32_t m_iSSSPoints = 0;
};

// Apply reads the records, the ranks and the overall points through the owner and appends to the
// list. The same list is used before and after activation, so the first pass has to leave it empty
// for the later indexes to hold.
TEST(MalusTest, EveryCountedRecordGivesOneEntryWhileTheRecordsAreActive)
{
    Owner owner;
    owner.m_ranks.m_iDisconnectionNegativePoints = -50;
    owner.m_ranks.m_iDisconnectionNegativeMinPoints = -10;
    // Seven is below the records' own limit of 10 and is stored as it is. The reduction to four
    // happens when the malus is worked out.
    for (int i = 0; i < 7; ++i) owner.m_records.CountUp(7, false, true);
    owner.m_records.CountUp(8, true, false);
    OLMalusExperience malus;
    malus.SetOwner(&owner);
    DB::ExperienceGainList list;
    malus.Apply(list);
    EXPECT_EQ(list.GetCount(), 0u) << "inactive records cost nothing";
    owner.m_records.SetActive(true);
    malus.Apply(list);
    ASSERT_EQ(list.GetCount(), 2u);
    // Four races at 50 would be 200, and the 120 points of the owner hold the loss to 100.
    EXPECT_EQ(list.GetGain(0).m_iPoints, -100) << "seven races count as four";
    EXPECT_TRUE(list.GetGain(0).m_bSuperSpecialStage);
    EXPECT_EQ(list.GetGain(0).m_pCategory, owner.FindCategory(7));
    EXPECT_TRUE(list.GetGain(0).m_oTitle.HasId(ZUN::CObjectId("OL_EXPERIENCE_NOT_FINISHED")));
    // The text shows the number of races charged, not the seven on record.
    EXPECT_EQ(list.GetGain(0).m_oDetail.GetLiteralText(), u"4");
    // Each record is weighed against the same 120 points. The 100 lost through the first entry is
    // not deducted beforehand, or only 20 points would be left here and the full 50 would not be
    // charged.
    EXPECT_EQ(list.GetGain(1).m_iPoints, -50);
    EXPECT_FALSE(list.GetGain(1).m_bSuperSpecialStage);
    // FindCategory does not know id 8, and the entry is made all the same, without a category.
    // Code that reads a gain has to accept null here.
    EXPECT_EQ(list.GetGain(1).m_pCategory, nullptr);
    // The sum takes in the super special stage entry and the ordinary one: -100 and -50. Together
    // they exceed the 120 points, since the limit works per record.
    EXPECT_EQ(list.GetTotalPoints(false), -150);
}

// Four players; gap entries at 1 s (10 points) and 3 s (30 points).
class StageExperienceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table runs from last place to first, so the winner's 25 points come at the end.
        for (int32_t points : {1, 5, 10, 25}) {
            DB::OnlineRanks::PositionPoints p;
            p.m_iStagePoints = points;
            m_owner.m_ranks.m_aPositionPoints.PushBack(p);
        }
        // Each entry pairs a gap in seconds with its points, in rising order of the gap.
        m_owner.m_ranks.m_aGapPoints.PushBack({1, 10});
        m_owner.m_ranks.m_aGapPoints.PushBack({3, 30});
        m_owner.m_aResults.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            m_owner.m_aResults[i].m_bFinished = true;
            // The rows are in finishing order at 100, 105, 110 and 115 seconds. Neighbours are 5
            // seconds apart, so a local winner reaches the 3 second gap entry unless a test
            // changes the times.
            m_owner.m_aResults[i].m_fTime = 100.0f + 5.0f * float(i);
        }
        m_rule.SetOwner(&m_owner);
        m_list.m_iOnlineMode = 101;
    }
    // Looks entries up by title because their number varies: a winner also gets a gap entry beside
    // the position. The pointer refers into m_list and is not to be used after the list is cleared
    // or filled again. Null means that no entry has the title.
    const DB::ExperienceGain* Find(const char* title) const
    {
        for (uint32_t i = 0; i < m_list.GetCount(); ++i)
            if (m_list.GetGain(i).m_oTitle.HasId(ZUN::CObjectId(title))) return &m_list.GetGain(i);
        return nullptr;
    }
    Owner m_owner;
    ONLINE::OLSSExperience m_rule;
    DB::ExperienceGainList m_list;
};

// With four rows and four entries, the entry index is 3 minus the row: row 0 takes entry 3 (25
// points), row 1 entry 2 (10 points) and row 3 entry 0 (1 point).
TEST_F(StageExperienceTest, PositionsTakeTheirEntryFromTheEndOfTheTable)
{
    struct Case {
        size_t local;
        int32_t points;
    } cases[] = {{0, 25}, {1, 10}, {3, 1}};
    for (const Case& c : cases) {
        m_owner.m_aResults[c.local].m_bLocal = true;
        m_list.Clear();
        m_list.m_iOnlineMode = 101;
        m_rule.Apply(m_list);
        const DB::ExperienceGain* position = Find("OL_EXPERIENCE_SS_POS");
        ASSERT_NE(position, nullptr) << c.local;
        EXPECT_EQ(position->m_iPoints, c.points) << c.local;
        // The text counts places from one, so row 0 reads "1". Building it from a single character
        // works for up to nine places.
        EXPECT_EQ(position->m_oDetail.FindParam(u"pos")->text, std::u16string(1, char16_t(u'1' + c.local)));
        EXPECT_EQ(position->m_oDetail.FindParam(u"total")->text, u"4");
        // Takes the mark back so that the next case has one local row, and so that none is left
        // for the check after the loop.
        m_owner.m_aResults[c.local].m_bLocal = false;
    }
    // No local row: no entry at all.
    m_list.Clear();
    m_rule.Apply(m_list);
    EXPECT_EQ(m_list.GetCount(), 0u);
}

// The gap is the time between the local winner and the row behind. Only row 1 is moved, and it
// stays ahead of row 2 at 110 seconds in all cases, so the finishing order holds.
TEST_F(StageExperienceTest, TheWinnersGapTakesTheLastEntryItReaches)
{
    m_owner.m_aResults[0].m_bLocal = true;
    // A gap of 2.9 passes the 1 second entry but not the 3 second one and earns 10. Exactly 3.0
    // already counts as reached and earns 30, and 0.5 reaches no entry. The time in the text is
    // the entry's threshold, "1" or "3", not the gap that was driven.
    struct Case {
        float gap;
        int32_t points;
        uint16_t row;
        const char16_t* time;
    } cases[] = {{2.9f, 10, 2, u"1"}, {3.0f, 30, 1, u"3"}, {0.5f, 0, 0, nullptr}};
    for (const Case& c : cases) {
        // 100 and 103 are exact as floats, so the 3.0 case really tests equality with the
        // threshold and not a rounding result.
        m_owner.m_aResults[1].m_fTime = m_owner.m_aResults[0].m_fTime + c.gap;
        m_list.Clear();
        m_rule.Apply(m_list);
        const DB::ExperienceGain* gap = Find("OL_EXPERIENCE_GAP");
        if (c.points == 0) {
            EXPECT_EQ(gap, nullptr) << c.gap;
            // There is no entry whose text could be compared, and c.time is null for this case.
            continue;
        }
        ASSERT_NE(gap, nullptr) << c.gap;
        EXPECT_EQ(gap->m_iPoints, c.points) << c.gap;
        EXPECT_EQ(gap->m_oDetail.GetRow(), c.row) << c.gap;
        EXPECT_EQ(gap->m_oDetail.FindParam(u"time")->text, c.time) << c.gap;
    }
    // A runner-up who disconnected gives no gap entry.
    m_owner.m_aResults[1].m_fTime = m_owner.m_aResults[0].m_fTime + 2.9f;
    // The same 2.9 seconds earned 10 points above, so the missing entry is due to this flag alone.
    m_owner.m_aResults[1].m_bDisconnected = true;
    m_list.Clear();
    m_rule.Apply(m_list);
    EXPECT_EQ(Find("OL_EXPERIENCE_GAP"), nullptr);
}

// The local player is second, so no gap entry gets in the way: the list holds the position at
// index 0 and the bonus at index 1.
TEST_F(StageExperienceTest, FinishingAheadOfTheSpecialOpponentEarnsItsBonus)
{
    m_owner.m_aResults[1].m_bLocal = true;
    m_owner.m_aResults[2].m_bSpecialOpponent = true;
    m_owner.m_bSuperSpecialEvent = true;
    m_rule.Apply(m_list);
    ASSERT_EQ(m_list.GetCount(), 2u);
    EXPECT_EQ(m_list.GetGain(1).m_iPoints, 15);
    // The list still carries mode 101, and the event flag set on the owner is what differs from
    // the other stage tests.
    EXPECT_TRUE(m_list.GetGain(1).m_bSuperSpecialStage);
    // The opponent moves from the row behind the local player to the row ahead, which leaves the
    // position as the single entry.
    m_owner.m_aResults[0].m_bSpecialOpponent = true;
    m_owner.m_aResults[2].m_bSpecialOpponent = false;
    m_list.Clear();
    m_rule.Apply(m_list);
    EXPECT_EQ(m_list.GetCount(), 1u) << "the special opponent finished ahead";
}

} // namespace experience_gains_test

namespace experience_gains_test {

namespace {

// Builds one row of a position table. A test passes zero for the columns its rule does not use, so
// a value taken from the wrong column shows up as zero.
DB::OnlineRanks::PositionPoints Points(int32_t stage, int32_t rally, int32_t champ)
{
    DB::OnlineRanks::PositionPoints p;
    p.m_iStagePoints = stage;
    p.m_iRallyPoints = rally;
    p.m_iChampPoints = champ;
    return p;
}

} // namespace

// The two tables hold different values, so the result tells which one was read: 2 would mean the
// ordinary table, and 3 the loser's entry. The owner has no race results at all, so the rule pays
// out without looking at a finishing order.
TEST(SuperSpecialStageWinTest, TheWinnerOfTwoTakesTheSuperSpecialTablesWinningEntry)
{
    Owner owner;
    owner.m_ranks.m_aPositionPoints.PushBack(Points(1, 0, 0));
    owner.m_ranks.m_aPositionPoints.PushBack(Points(2, 0, 0));
    owner.m_ranks.m_aSuperSpecialPositionPoints.PushBack(Points(3, 0, 0));
    owner.m_ranks.m_aSuperSpecialPositionPoints.PushBack(Points(9, 0, 0));
    ONLINE::OLSSSWinExperience rule;
    DB::ExperienceGainList list;
    // Apply has to accept a rule that has no owner yet and leave the list as it was.
    rule.Apply(list);
    EXPECT_EQ(list.GetCount(), 0u) << "no owner, nothing";
    rule.SetOwner(&owner);
    rule.Apply(list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetGain(0).m_iPoints, 9) << "entry 1 of two: the winner's";
    EXPECT_TRUE(list.GetGain(0).m_bSuperSpecialStage);
    EXPECT_TRUE(list.GetGain(0).m_oTitle.HasId(ZUN::CObjectId("OL_EXPERIENCE_SSS_VICTORY")));
    EXPECT_EQ(list.GetGain(0).m_sIcon, u"ol_sssvictory");
}

TEST(ConsolationTest, TheParticipationBonusIsGivenEvenWhenItIsWorthNothing)
{
    Owner owner;
    ONLINE::OLConsolationExperience rule;
    rule.SetOwner(&owner);
    DB::ExperienceGainList list;
    rule.Apply(list);
    // The rule may not drop a gain for having zero points, because the player would then see no
    // entry at all.
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetGain(0).m_iPoints, 0);
    EXPECT_TRUE(list.GetGain(0).m_oTitle.HasId(ZUN::CObjectId("OL_EXPERIENCE_PARTICIPATION")));
}

TEST(GreenSectorTest, SectorsPastTheTableTakeItsLastEntryAndNoContainerGivesNothing)
{
    Owner owner;
    // The table holds 5, 10 and so on up to 50.
    for (int32_t i = 1; i <= 10; ++i) owner.m_ranks.m_aGreenSectorPoints.PushBack(i * 5);
    ONLINE::OLRaceStatsExperience rule;
    rule.SetOwner(&owner);
    DB::ExperienceGainList list;
    // Twelve sectors are set before the container exists, so the empty list that follows can only
    // come from the missing container.
    owner.m_uiGreenSectors = 12;
    rule.Apply(list);
    EXPECT_EQ(list.GetCount(), 0u) << "the game statistics keep no container";
    owner.m_bStatsContainer = true;
    owner.m_uiGreenSectors = 0;
    rule.Apply(list);
    EXPECT_EQ(list.GetCount(), 0u) << "no green sector";
    owner.m_uiGreenSectors = 12;
    // The stage kind is taken from the list's mode here; the owner's own super special flag stays
    // false in this test.
    list.m_iOnlineMode = 104;
    rule.Apply(list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetGain(0).m_iPoints, 50) << "the tenth entry";
    // The points stop at the tenth entry, but the text keeps the real number of sectors.
    EXPECT_EQ(list.GetGain(0).m_oDetail.GetLiteralText(), u"12");
    EXPECT_TRUE(list.GetGain(0).m_bSuperSpecialStage) << "mode 104";
    EXPECT_EQ(list.GetGain(0).m_sIcon, u"ol_green_Sector");
}

TEST(RallyChampTest, ParticipationAlwaysAndTheFinalPlaceOnlyAfterTheLastRaceWeighedByLength)
{
    Owner owner;
    // Three standing: entry 0 is last place.
    owner.m_ranks.m_aPositionPoints.PushBack(Points(0, 10, 30));
    owner.m_ranks.m_aPositionPoints.PushBack(Points(0, 20, 60));
    owner.m_ranks.m_aPositionPoints.PushBack(Points(0, 40, 100));
    // The first number is the greatest length an entry covers: a rally of 3 stages is past 2 and
    // takes the entry for 4, so it is weighed by 1.5. In the same way a championship of 4 rallies
    // falls under the entry for 5 and is weighed by 2.
    owner.m_ranks.m_aStagesMultipliers.PushBack({2, 1.0f});
    owner.m_ranks.m_aStagesMultipliers.PushBack({4, 1.5f});
    owner.m_ranks.m_aRalliesMultipliers.PushBack({5, 2.0f});
    ONLINE::OLRallyChampExperience rule;
    rule.SetOwner(&owner);
    // Rule 0 is a rally, 1 a championship and 2 a series without points. The current race and the
    // position count from zero, so the last race is races - 1, and the place takes table entry 2 -
    // position. In the points, the first number is the participation bonus of 20 or 40, and a
    // second one is the final place.
    struct Case {
        int32_t rule, races, current, position;
        bool inSeries;
        std::vector<int32_t> points;
    } cases[] = {
        {0, 3, 0, 0, true, {20}},      // a rally's first race: participation only
        {0, 3, 2, 0, true, {20, 60}},  // its last: first of three, 40 x 1.5
        {0, 3, 2, 2, true, {20, 15}},  // last of three, 10 x 1.5
        {1, 4, 3, 1, true, {40, 120}}, // a championship's last race: second, 60 x 2
        {2, 1, 0, 0, true, {}},        // a series without points
        {0, 3, 2, -1, true, {20}},     // the local player not in the standings
        {0, 3, 2, 0, false, {}},       // no series
    };
    for (const Case& c : cases) {
        // The trace packs the case into one number, for instance 19 for rule 0, race 2 and
        // position -1. The inSeries flag is not part of it.
        SCOPED_TRACE(c.rule * 100 + c.current * 10 + c.position);
        owner.m_bInSeries = c.inSeries;
        owner.m_series.m_iPointsRule = c.rule;
        owner.m_series.m_iRaceCount = c.races;
        owner.m_series.m_iCurrentRace = c.current;
        owner.m_series.m_iLocalPosition = c.position;
        owner.m_series.m_iStandingCount = 3;
        // Apply appends, so each case starts from a list of its own.
        DB::ExperienceGainList list;
        rule.Apply(list);
        // This has to stop the test on a mismatch, because the loop below uses the list's length
        // to index c.points.
        ASSERT_EQ(list.GetCount(), c.points.size());
        for (uint32_t i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetGain(i).m_iPoints, c.points[i]) << i;
        if (list.GetCount() == 2) {
            const char* title = c.rule == 0 ? "OL_EXPERIENCE_RALLY_POS" : "OL_EXPERIENCE_CHAMP_POS";
            EXPECT_TRUE(list.GetGain(1).m_oTitle.HasId(ZUN::CObjectId(title)));
            EXPECT_EQ(list.GetGain(1).m_sIcon, u"ol_end_championship");
        }
    }
}

// The thresholds make four levels: up to 99, 100 to 299, 300 to 599, and from 600 on. The gain is
// the width of the level aimed at, not the distance to it: from 150 points the next level is 150
// away, but 300 are given.
TEST(CheatExperienceTest, TheCheatFillsTheLevelsAskedForButNeverPastTheTop)
{
    Owner owner;
    DB::OnlineRanks::Thresholds levels;
    for (uint32_t t : {100u, 300u, 600u}) levels.PushBack(t);
    // Both level tables are filled alike, so the super special stage case differs from the first
    // one in the points it starts from and not in the levels.
    owner.m_ranks.m_aLevels[DB::OnlineRanks::DefaultCategory()] = levels;
    owner.m_ranks.m_aSuperSpecialLevels[DB::OnlineRanks::DefaultCategory()] = levels;
    ONLINE::OLCheatExperience rule;
    rule.SetOwner(&owner);
    DB::ExperienceGainList list;
    owner.m_iPoints = 150; // level 2 (100..299)
    rule.Apply(list);
    EXPECT_EQ(list.GetCount(), 0u) << "no game data of the local player";
    owner.m_bGameData = true;
    // SetLevels has not been called yet, so this also shows that a new rule aims one level up.
    rule.Apply(list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetGain(0).m_iPoints, 300) << "level 3 runs from 300 to 599";
    EXPECT_FALSE(list.GetGain(0).m_bSuperSpecialStage);
    // Super special stage points, asked two levels up from level 1: level 3 again.
    owner.m_iSSSPoints = 20;
    // The starting points now come from m_iSSSPoints. At 20 the player is in level 1, even though
    // the ordinary 150 points are in level 2.
    rule.SetSuperSpecialStage(true);
    rule.SetLevels(2);
    rule.Apply(list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetGain(1).m_iPoints, 300);
    EXPECT_TRUE(list.GetGain(1).m_bSuperSpecialStage);
    // From level 3 one more is the top, which has no end: nothing is given.
    owner.m_iPoints = 450;
    rule.SetSuperSpecialStage(false);
    rule.SetLevels(1);
    rule.Apply(list);
    // The two entries are those from before: this Apply added none, not even one with zero points.
    EXPECT_EQ(list.GetCount(), 2u);
}

} // namespace experience_gains_test
