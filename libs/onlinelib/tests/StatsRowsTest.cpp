// Statistics rows and containers: the packed time-attack value, rank pages and rows of
// listed players, invalid rows, and the names and clamps of the statistics written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/iolib/RamDrive.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/onlinelib/OnlineGameStatsContainer.h"
#include "libs/onlinelib/OnlineRankStatsRow.h"
#include "libs/onlinelib/OnlineSSSStatsRow.h"
#include "libs/onlinelib/OnlineTimeStatsRow.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/onlinelib/StatisticsDescription.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "libs/onlinelib/tests/ShippedRulesetFixture.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "platform/engine/FilePaths.h"

namespace stats_rows_test {

using ONLINE::OnlineGameStatsContainer;
using ONLINE::OnlineRankStatsRow;
using ONLINE::TimeStatValue;

// Follows statistics from the packed 64-bit time, through the containers that turn result sets
// into typed rows, to the names and ids under which values are stored. Value and Page build result
// sets by hand, so the container tests need no loaded description. The id tests depend on the
// ruleset currently set in CGS_Stats, which is shared state: the fixture sets its own before each
// test and clears it afterwards. The last two tests put the online layer's description in its
// place and check what a reload or a failed load leaves behind.
TEST(TimeStatValueTest, TimesPackInvertedToTheNearestMillisecond)
{
    TimeStatValue v;
    v.m_fTime = 83.4566f;
    EXPECT_EQ(TimeStatValue::Milliseconds(v.m_fTime), 83457u);
    const uint64_t packed = v.Pack();
    EXPECT_EQ((uint32_t(packed >> 32) >> 7) & 0xFFFFFF, 0xFFFFFFu - 83457u);
    EXPECT_FLOAT_EQ(TimeStatValue::Unpack(packed).m_fTime, 83.457f);
    // A faster time is a larger value: the descending sort lists it first.
    TimeStatValue faster = v;
    // 80 s stores 16777215 - 80000 = 16697215 against 16693758 for 83457 ms. The time sits above
    // the vehicle, driver, kind and date bits, so those cannot upset the order.
    faster.m_fTime = 80.0f;
    EXPECT_GT(faster.Pack(), v.Pack());
}

// In the low word the vehicle starts at bit 0, the driver at bit 7, the kind at bit 16 and the
// date at bit 19. Within the date the day starts at bit 0, the month at bit 5 and the year,
// counted from 2010, at bit 9. Here that is 31 + 384 + 512 = 927. Moving a field would make values
// already stored unreadable, which a round trip alone would not show.
TEST(TimeStatValueTest, EveryFieldHasItsBits)
{
    TimeStatValue v;
    v.m_fTime = 1.0f;
    v.m_uiVehicle = 5;
    v.m_uiDriver = 300;
    v.m_uiKind = TimeStatValue::kKindTimeAttack;
    v.m_uiDay = 31;
    v.m_uiMonth = 12;
    v.m_uiYear = 2011;
    v.m_uiFlag = 1;
    const uint64_t packed = v.Pack();
    // Pinned bytes: high word = flag | (0xFFFFFF - 1000) << 7, low word as laid out.
    EXPECT_EQ(packed, (uint64_t(1u | ((0xFFFFFFu - 1000u) << 7)) << 32) |
                          uint64_t(5u | (300u << 7) | (3u << 16) | ((31u | (12u << 5) | (1u << 9)) << 19)));
    const TimeStatValue back = TimeStatValue::Unpack(packed);
    EXPECT_EQ(back.m_uiVehicle, 5u);
    EXPECT_EQ(back.m_uiDriver, 300u);
    EXPECT_EQ(back.m_uiKind, 3u);
    EXPECT_EQ(back.m_uiDay, 31u);
    EXPECT_EQ(back.m_uiMonth, 12u);
    EXPECT_EQ(back.m_uiYear, 2011u);
    EXPECT_EQ(back.m_uiFlag, 1u);
    // No vehicle and no driver; a flag other than 0 and 1 and a year before 2010 store 0.
    TimeStatValue none;
    // Only bit 0 is the flag's, so a 2 stored as it stands would lose its meaning; it becomes 0.
    // The year 2005 comes back as 2010, the value of a stored 0.
    none.m_uiFlag = 2;
    none.m_uiYear = 2005;
    const TimeStatValue noneBack = TimeStatValue::Unpack(none.Pack());
    EXPECT_EQ(noneBack.m_uiVehicle, TimeStatValue::kNoVehicle);
    EXPECT_EQ(noneBack.m_uiDriver, TimeStatValue::kNoDriver);
    EXPECT_EQ(noneBack.m_uiFlag, 0u);
    EXPECT_EQ(noneBack.m_uiYear, 2010u);
}

NET::CStatField Value(int32_t v)
{
    NET::CStatField f;
    f.SetInt32(v);
    return f;
}

// Rows ranked from `firstRank`, one column (or none for an empty sort column).
NET::StatsResultSet Page(int32_t firstRank, int32_t rows, int32_t total, int32_t emptyAt = -1)
{
    NET::StatsResultSet set;
    for (int32_t i = 0; i < rows; ++i) {
        NET::StatsResultRow& row = set.AddRow();
        row.m_iRank = firstRank + i;
        // Ids follow the rank, so a test can work them out: rank 53 is player 1053.
        row.m_uiPlayerId = uint64_t(1000 + firstRank + i);
        row.m_sName = u"P" + std::u16string(1, char16_t(u'a' + i % 26));
        // Values fall by one per row, as in a descending board. The row at emptyAt still has its
        // column, but a default field in it, which the containers treat as holding no value.
        if (i != emptyAt)
            row.m_aValues = {Value(500 - i)};
        else
            row.m_aValues.resize(1);
    }
    // The total is set apart from the rows added, so a short page can stand for part of a long
    // board.
    set.SetTotalCount(total);
    return set;
}

// Result rows count ranks from 1 while the lookups count from 0, so a page starting at rank 51 has
// offset 50 and holds 50 to 59. GetRowCount gives the size of the whole board, and GetRowsHeld
// only what this page carries.
TEST(StatsContainerTest, ARankPageKnowsWhichRanksItHolds)
{
    OnlineGameStatsContainer<OnlineRankStatsRow> page;
    EXPECT_EQ(page.GetCapacity(), 128);
    page.Fill(Page(51, 10, 1000), false, 0);
    EXPECT_EQ(page.GetFirstRankOffset(), 50);
    EXPECT_EQ(page.GetRowCount(), 1000);
    EXPECT_EQ(page.GetRowsHeld(), 10);
    struct Case {
        uint32_t rank;
        // Tried on both sides of each page edge, then at 999, which is on the board but not on
        // this page, and at 5000, past the board's end.
        bool held;
    } cases[] = {{49, false}, {50, true}, {59, true}, {60, false}, {999, false}, {5000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(page.IsRankHeld(c.rank), c.held) << c.rank;
        EXPECT_EQ(page.GetRowAtRank(c.rank) != nullptr, c.held) << c.rank;
    }
    ASSERT_NE(page.GetRowAtRank(52), nullptr);
    // Offset 52 is the third row, i = 2: value 500 - 2 = 498, position 53, player 1053.
    EXPECT_EQ(page.GetRowAtRank(52)->m_iA, 498);
    EXPECT_EQ(page.GetRowAtRank(52)->m_iPosition, 53);
    EXPECT_EQ(page.IndexOfPlayerId(1053), 2);
    EXPECT_EQ(page.FindByPlayerId(1053), page.GetRowAtRank(52));
    EXPECT_EQ(page.IndexOfPlayerId(7), -1);
    page.Clear();
    EXPECT_FALSE(page.IsRankHeld(50));
    EXPECT_EQ(page.GetRowCount(), 0);
}

// The row at index 2 has rank 3 and player id 1003; that is the one missing after the first fill.
TEST(StatsContainerTest, RowsWithAnEmptySortColumnAreDroppedUnlessKept)
{
    OnlineGameStatsContainer<OnlineRankStatsRow> page;
    page.Fill(Page(1, 4, 4, 2), false, 0);
    EXPECT_EQ(page.GetRowsHeld(), 3);
    EXPECT_EQ(page.IndexOfPlayerId(1003), -1);
    // The setting acts when rows are taken in, so the page has to be filled again. The second fill
    // replaces the first: 4 rows are held, not 3 + 4.
    page.SetKeepInvalid(true);
    page.Fill(Page(1, 4, 4, 2), false, 0);
    ASSERT_EQ(page.GetRowsHeld(), 4);
    EXPECT_FALSE(page.GetRows()[2].m_bValid);
    EXPECT_EQ(page.GetRows()[2].m_iA, 0);
}

// With the second argument true the set's own total, 0 here, is ignored in favour of the 3 rows
// taken. The offset is 0 although the ranks begin at 7, since listed players do not form a run of
// ranks.
TEST(StatsContainerTest, ARowsOfListedPlayersReadCountsTheRowsTaken)
{
    OnlineGameStatsContainer<OnlineRankStatsRow> players;
    players.Fill(Page(7, 3, 0), true, 0);
    EXPECT_EQ(players.GetRowCount(), 3);
    EXPECT_EQ(players.GetFirstRankOffset(), 0);
    EXPECT_EQ(players.GetRows()[0].GetName(), u"Pa");
}

TEST(StatsContainerTest, RankRowsReadTheirFurtherValuesOnlyFromWiderRows)
{
    NET::StatsResultSet set;
    NET::StatsResultRow& wide = set.AddRow();
    // Each row is filled before the next AddRow, so the reference does not have to survive the set
    // growing.
    wide.m_aValues = {Value(1), Value(2), Value(3)};
    NET::StatsResultRow& narrow = set.AddRow();
    narrow.m_aValues = {Value(9)};
    OnlineGameStatsContainer<OnlineRankStatsRow> rows;
    rows.Fill(set, true, 0);
    ASSERT_EQ(rows.GetRowsHeld(), 2);
    EXPECT_EQ(rows.GetRows()[0].m_iB, 2);
    EXPECT_EQ(rows.GetRows()[0].m_iC, 3);
    EXPECT_EQ(rows.GetRows()[1].m_iA, 9);
    EXPECT_EQ(rows.GetRows()[1].m_iB, 0);
}

TEST(StatsContainerTest, SuperSpecialStageRowsTakeThreeColumnsWhenTheirSortColumnHasAValue)
{
    NET::StatsResultSet set;
    set.AddRow().m_aValues = {Value(120), Value(7), Value(3)};
    set.AddRow().m_aValues = {Value(40)}; // only the points
    NET::StatsResultRow& empty = set.AddRow();
    empty.m_aValues.resize(3);
    // A value in a later column does not rescue the row: its sort column, 0, is empty, so the 5 is
    // not read and all three values stay 0.
    empty.m_aValues[1] = Value(5);
    OnlineGameStatsContainer<ONLINE::OnlineSSSStatsRow> rows;
    // Invalid rows are kept so that row i still lines up with expected[i].
    rows.SetKeepInvalid(true);
    rows.Fill(set, true, 0);
    ASSERT_EQ(rows.GetRowsHeld(), 3);
    struct Case {
        bool valid;
        int32_t a, b, c;
    } expected[] = {{true, 120, 7, 3}, {true, 40, 0, 0}, {false, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const ONLINE::OnlineSSSStatsRow& r = rows.GetRows()[size_t(i)];
        EXPECT_EQ(r.m_bValid, expected[i].valid) << i;
        EXPECT_EQ(r.m_iA, expected[i].a) << i;
        EXPECT_EQ(r.m_iB, expected[i].b) << i;
        EXPECT_EQ(r.m_iC, expected[i].c) << i;
    }
}

// A row is valid if its first column holds a packed time or, when it has no columns at all, if its
// own two halves do. A row that has columns but an empty first one is invalid.
TEST(StatsContainerTest, TimeRowsUnpackTheirValueFromTheFirstColumnOrTheRowItself)
{
    TimeStatValue v;
    v.m_fTime = 83.457f;
    v.m_uiVehicle = 12;
    v.m_uiDriver = 300;
    v.m_uiKind = TimeStatValue::kKindTimeAttack;
    v.m_uiDay = 16;
    v.m_uiMonth = 12;
    v.m_uiYear = 2020;
    v.m_uiFlag = 1;
    const uint64_t packed = v.Pack();
    // The packed time uses the upper 32 bits too, so Value, which takes an int32_t, would cut it.
    auto value64 = [](uint64_t x) {
        NET::CStatField f;
        f.SetInt64(x);
        return f;
    };
    NET::StatsResultSet set;
    set.AddRow().m_aValues = {value64(packed), Value(77)}; // time and clip
    set.AddRow().m_aValues = {value64(packed)};             // time alone
    NET::StatsResultRow& own = set.AddRow();                // no columns: the row's own value
    // The row carries the value as two 32-bit halves, which must be joined with the high one
    // shifted up by 32.
    own.m_uiFurtherLow = uint32_t(packed);
    own.m_uiFurtherHigh = uint32_t(packed >> 32);
    set.AddRow();                                           // no columns, no value
    NET::StatsResultRow& empty = set.AddRow();              // columns, the sort column empty
    empty.m_aValues.resize(2);
    // The clip column is filled on purpose: an invalid row must report clip 0, not 5.
    empty.m_aValues[1] = Value(5);
    OnlineGameStatsContainer<ONLINE::OnlineTimeStatsRow> rows;
    rows.SetKeepInvalid(true);
    rows.Fill(set, true, 0);
    ASSERT_EQ(rows.GetRowsHeld(), 5);
    struct Case {
        bool valid;
        int32_t clip;
    } expected[] = {{true, 77}, {true, 0}, {true, 0}, {false, 0}, {false, 0}};
    for (int i = 0; i < 5; ++i) {
        const ONLINE::OnlineTimeStatsRow& r = rows.GetRows()[size_t(i)];
        EXPECT_EQ(r.m_bValid, expected[i].valid) << i;
        EXPECT_EQ(r.m_iClipFileId, expected[i].clip) << i;
        if (!expected[i].valid) {
            // An invalid row must also deny having a vehicle, rather than show vehicle 0 as if it
            // were one.
            EXPECT_FALSE(r.HasVehicle()) << i;
            continue;
        }
        // The tolerance is a tenth of a millisecond, finer than the packed step, so a time one
        // step off fails.
        EXPECT_NEAR(r.GetTime(), 83.457f, 1e-4f) << i;
        EXPECT_EQ(r.m_oTime.m_uiVehicle, 12u) << i;
        EXPECT_EQ(r.m_oTime.m_uiDriver, 300u) << i;
        EXPECT_EQ(r.m_oTime.m_uiKind, 3u) << i;
        EXPECT_EQ(r.m_oTime.m_uiDay, 16u) << i;
        EXPECT_EQ(r.m_oTime.m_uiMonth, 12u) << i;
        EXPECT_EQ(r.m_oTime.m_uiYear, 2020u) << i;
        EXPECT_EQ(r.m_oTime.m_uiFlag, 1u) << i;
    }
}

// No category means the totals over all of them, "ALL", whereas a name outside the table, such as
// "RALLYCROSS", falls back to "QEL".
TEST(StatKeysTest, CategoryNames)
{
    struct Case {
        const char* category;
        const char* name;
    } cases[] = {{nullptr, "ALL"},        {"QEL", "QEL"},         {"PQEL", "PQEL"},     {"SQEL", "SQEL"},
                 {"QEL_Academy", "ACADEMY"}, {"QEL_GROUP_B", "GROUPB"}, {"SAFARI", "SAFARI"}, {"RALLYCROSS", "QEL"}};
    for (const Case& c : cases) EXPECT_STREQ(ONLINE::StatKeys::GetCategoryName(c.category), c.name);
}

// The last argument picks what happens outside the bounds, which themselves count as inside: true
// gives 0, false gives the nearer bound. So 3 against 5..20 becomes 0 or 5.
TEST(StatKeysTest, ClampsHoldOrRejectValuesOutOfRange)
{
    using ONLINE::StatKeys::Clamp;
    // Distance (kept only within 0..30000), race time (held to 3600 s), respawns (held to 20).
    EXPECT_EQ(Clamp(30001u, 0, 30000, true), 0u);
    EXPECT_EQ(Clamp(30000u, 0, 30000, true), 30000u);
    EXPECT_EQ(Clamp(4000u, 0, 3600, false), 3600u);
    EXPECT_EQ(Clamp(25u, 0, 20, false), 20u);
    EXPECT_EQ(Clamp(3u, 5, 20, false), 5u);
    EXPECT_EQ(Clamp(3u, 5, 20, true), 0u);
    // Unsigned comparison: -1 is above any bound.
    EXPECT_EQ(Clamp(uint32_t(-1), 0, 20, false), 20u);
    EXPECT_EQ(Clamp(-2.5f, 0, 5000, true), 0u);
    // Fractions are cut, not rounded: 12.9 gives 12. That is also why 5000.5 passes as 5000 while
    // 5001 is rejected.
    EXPECT_EQ(Clamp(12.9f, 0, 5000, true), 12u);
    EXPECT_EQ(Clamp(5000.5f, 0, 5000, true), 5000u);
    EXPECT_EQ(Clamp(5001.0f, 0, 5000, true), 0u);
}

// The shipped description, as the online manager hands it to the statistics code.
class ShippedStatKeys : public ShippedRulesetFixture {};

TEST_F(ShippedStatKeys, NamesResolveToTheDescriptionsIds)
{
    using namespace ONLINE::StatKeys;
    // The expected ids come from the full names in the same ruleset, so these checks pin how a
    // name and a category are joined into one key.
    const NET::AtlasTable* players = m_ruleset.FindPresetPlayerTable();
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(GetStatId(nullptr, "POINTS"), players->GetStatId("STAT_POINTS_ALL"));
    // 0 means "not found", so this rules out two failed lookups agreeing with each other.
    EXPECT_NE(GetStatId(nullptr, "POINTS"), 0);
    EXPECT_EQ(GetStatId("QEL_Academy", "SSS_WON"), players->GetStatId("STAT_SSS_WON_ACADEMY"));
    EXPECT_EQ(GetStatId("QEL", "NO_SUCH"), 0);
    EXPECT_EQ(GetKeyId("SAFARI", "DISTANCE"), m_ruleset.GetKeyId("KEY_DISTANCE_SAFARI"));
    EXPECT_NE(GetKeyId("SAFARI", "DISTANCE"), 0);
    EXPECT_EQ(GetCategoryKeyId("QEL_GROUP_B"), m_ruleset.GetKeyId("KEY_G_CATEGORY_GROUPB"));
    // Without a category the key falls back to QEL, unlike the statistic names above, which use
    // ALL.
    EXPECT_EQ(GetCategoryKeyId(nullptr), m_ruleset.GetKeyId("KEY_G_CATEGORY_QEL"));
    const std::string stage = GetStageName("RALLY_SAMPLE", "SS_SAMPLE");
    EXPECT_EQ(stage, "RALLY_SAMPLE_SS_SAMPLE");
    EXPECT_NE(GetTrackKeyId(stage), 0);
    EXPECT_NE(GetRallyKeyId(stage), 0);
    // A track of no rally is named by itself.
    EXPECT_EQ(GetStageName(nullptr, "SS_LOOSE"), "SS_LOOSE");
    EXPECT_EQ(GetTrackKeyId(GetStageName(nullptr, "SS_LOOSE")), 0);
    const int32_t ghosts = GetGhostTableId("RALLY_SAMPLE");
    // Table ids use -1 for "not found", not 0 as statistic and key ids do.
    ASSERT_NE(ghosts, -1);
    EXPECT_NE(GetTimeStatId("SS_SAMPLE", ghosts), 0);
    EXPECT_NE(GetClipStatId("SS_SAMPLE", ghosts), GetTimeStatId("SS_SAMPLE", ghosts));
    EXPECT_EQ(GetGhostTableId("RALLY_NONE"), -1);
    // With no ruleset set, the lookups must give their "not found" values instead of reading
    // through the null pointer.
    NET::CGS_Stats::SetRuleset(nullptr);
    EXPECT_EQ(GetStatId(nullptr, "POINTS"), 0);
    EXPECT_EQ(GetGhostTableId("RALLY_SAMPLE"), -1);
}

} // namespace stats_rows_test

namespace stats_rows_test {

TEST_F(ShippedStatKeys, TheOnlineLayersDescriptionFeedsTheReadersAndTheReport)
{
    std::string error;
    ASSERT_TRUE(ONLINE::LoadStatisticsDescription(ONLINE::kStatisticsDescriptionFile, &error)) << error;
    const NET::AtlasRuleset& description = ONLINE::GetStatisticsDescription();
    // Loading also installs the result in CGS_Stats, in place of the fixture's ruleset.
    EXPECT_EQ(NET::CGS_Stats::GetRuleset(), &description);
    EXPECT_EQ(ONLINE::GetStatisticsPlayerTableId(), m_ruleset.GetPlayerTableId());
    EXPECT_EQ(ONLINE::GetStatisticsGameTableId(), m_ruleset.GetGameTableId());
    // Counted before the second load and compared with a freshly fetched description, because a
    // reload yields another object.
    const uint32_t tables = description.GetTableCount();
    ASSERT_TRUE(ONLINE::LoadStatisticsDescription());
    EXPECT_EQ(ONLINE::GetStatisticsDescription().GetTableCount(), tables) << "a second load does not add tables";
    // A failed load does not fall back on the description loaded before: both table ids become -1.
    EXPECT_FALSE(ONLINE::LoadStatisticsDescription("Data/NoRuleset.xml", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ONLINE::GetStatisticsPlayerTableId(), -1);
    EXPECT_EQ(ONLINE::GetStatisticsGameTableId(), -1);
}

// The description loaded again (the game does once its database is read) while a statistics
// read holds a table of the first one: that table stays whole until the program ends.
TEST_F(ShippedStatKeys, ATableOfAReplacedDescriptionStaysReadable)
{
    ASSERT_TRUE(ONLINE::LoadStatisticsDescription());
    const NET::AtlasRuleset& first = ONLINE::GetStatisticsDescription();
    ASSERT_GT(first.GetTableCount(), 0u);
    const NET::AtlasTable* held = first.GetTable(0);
    // A copy of the text, so the expected name does not depend on the memory whose lifetime is
    // being tested.
    const std::string name = held->GetName();
    ASSERT_TRUE(ONLINE::LoadStatisticsDescription());
    // A reload must build a new object; refilling the first in place would change tables that a
    // reader still holds.
    EXPECT_NE(&ONLINE::GetStatisticsDescription(), &first);
    EXPECT_EQ(NET::CGS_Stats::GetRuleset(), &ONLINE::GetStatisticsDescription());
    // Freed with the first description, this read is a use after free.
    EXPECT_EQ(std::string(held->GetName()), name);
    EXPECT_EQ(first.GetTable(0), held);
}

} // namespace stats_rows_test
