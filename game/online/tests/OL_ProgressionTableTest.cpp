// The online progression: levels and their progress from a statistics row on the sample's
// online ranks (a threshold reached, the top level, negative points), the row's counts and
// rank, the defaults without a valid row, and the texts the table shows (blank positions,
// imperial lengths, the stars).
#include "game/online/views/OL_ProgressionTable.h"

#include <gtest/gtest.h>

#include <string>

#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/db/OnlineRanks.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"

namespace progression_table_test {

using Helper = OL_ProgressionTableControllerHelper;

// Gives the tests the real thresholds from the sample's rank data, so the numbers expected below
// depend on the contents of that XML.
class Progression : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base has to be called explicitly, and
        // before the load that follows it.
        ShippedMatchDataFixture::SetUp();
        ZUN::TString why;
        ASSERT_TRUE(ranks.Load("Data\\OnlineRanks.xml", &why)) << why.c_str();
    }
    DB::OnlineRanks ranks;
};

// Progress is the share of the current level already covered: (points - level start) / (next level
// start - level start). For 175 points that is (175 - 100) / (250 - 100) = 0.5 in level 2. A
// threshold belongs to the level it opens, so 100 points are level 2 at 0. The top level has no
// next threshold and counts as full.
TEST_F(Progression, LevelsFollowTheThresholdsWithTheTopLevelFullAndNegativePointsEmpty)
{
    // The sample's overall thresholds are 100, 250, 500 and 800 first, each later level 50
    // points longer than the one before: level 10 spans 3050 to 3649, the top level 100 starts
    // at 257300.
    struct Case {
        int32_t points;
        int32_t level;
        float progress;
    };
    // Level 4 runs from 500 to 800, so 650 is its middle. Level 10 is 600 points long and 3050 +
    // 300 = 3350. Level 99 is 300 + 95 * 50 = 5050 points long and starts at 257300 - 5050 =
    // 252250, which puts its middle at 254775.
    const Case cases[] = {{0, 1, 0.0f},          {50, 1, 0.5f},         {100, 2, 0.0f},   {175, 2, 0.5f},
                          {500, 4, 0.0f},        {650, 4, 0.5f},        {3350, 10, 0.5f}, {254775, 99, 0.5f},
                          {257300, 100, 1.0f},   {999999, 100, 1.0f},   {-5, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // No category name and a false flag select the overall thresholds.
        const Helper::StatsCategory stats = Helper::Evaluate(c.points, ranks, nullptr, false);
        EXPECT_EQ(stats.Points, c.points);
        EXPECT_EQ(stats.LevelNum, c.level);
        EXPECT_FLOAT_EQ(stats.Percentage, c.progress);
    }
    // Both point counts lie below the overall threshold of 100 and would be level 1 there, so a
    // result of 2 shows that another table was used.
    EXPECT_EQ(Helper::Evaluate(60, ranks, "QEL", false).LevelNum, 2) << "the category's own thresholds";
    EXPECT_EQ(Helper::Evaluate(90, ranks, nullptr, true).LevelNum, 2) << "the super special stage's";
}

TEST_F(Progression, AValidRowFillsLevelsCountsAndTheNickAndAnInvalidOneResetsThem)
{
    GameData::OLPlayerShortStats row;
    // The values sit on edges on purpose: 250 is exactly where overall level 3 begins, and 150 is
    // the last threshold of QEL.
    row.SetStatUInt32("OverallPoints", 250);
    row.SetStatUInt32("QELPoints", 150);
    row.SetStatUInt32("SSS_POINTS", 40);
    row.SetStatUInt32("OverallPosition", 12);
    row.SetStatUInt32("STAGES_RACED", 9);
    row.SetStatUInt32("STAGES_WON", 4);
    row.SetStatUInt32("DISTANCE", 31000);
    row.SetStatUInt32("HIGHEST_JUMP", 420);
    row.m_uiCups = 2;
    row.SetName(u"AVeryLongPlayerNameOfMoreThanThirtyTwoCharacters");
    row.m_bValid = true;

    Helper data;
    data.Fill(&row, ranks);
    EXPECT_TRUE(data.AreStatsReady);
    EXPECT_EQ(data.Overall.LevelNum, 3);
    EXPECT_FLOAT_EQ(data.Overall.Percentage, 0.0f);
    // Same level number as the overall one but the opposite progress: level 3 is the top here and
    // therefore full, while the overall level 3 has just begun.
    EXPECT_EQ(data.Categories[0].LevelNum, 3) << "QEL at its last threshold";
    EXPECT_FLOAT_EQ(data.Categories[0].Percentage, 1.0f);
    EXPECT_EQ(data.SSSOverall.LevelNum, 1);
    EXPECT_EQ(data.Misc.Rank, 12);
    EXPECT_EQ(data.Misc.RacedSS, 9);
    EXPECT_EQ(data.Misc.WonSS, 4);
    EXPECT_EQ(data.Misc.Distance, 31000);
    EXPECT_EQ(data.Misc.HighestJump, 420);
    EXPECT_EQ(data.Misc.SinglePStars, 2);
    // The name has 48 characters and the nick keeps the first 32,
    // "AVeryLongPlayerNameOfMoreThanThi". The nick is read by length, so the check does not count
    // on a terminator after a name that fills the array.
    EXPECT_EQ(std::u16string(data.Misc.Nick, Helper::MiscStats::kNickLength),
              std::u16string(u"AVeryLongPlayerNameOfMoreThanThirtyTwoCharacters").substr(0, 32));

    // The same object is filled again, so values left over from the valid row would show. Fill has
    // to reset it even though the row still carries its numbers and name.
    row.m_bValid = false;
    data.Fill(&row, ranks);
    EXPECT_FALSE(data.AreStatsReady);
    EXPECT_EQ(data.Overall.LevelNum, 1);
    EXPECT_EQ(data.Categories[0].LevelNum, 1);
    EXPECT_EQ(data.Misc.Rank, 0);
    EXPECT_EQ(data.Misc.Distance, 0);
    EXPECT_EQ(data.Misc.Nick[0], u'\0');
    // A missing row is treated like an invalid one.
    data.Fill(nullptr, ranks);
    EXPECT_FALSE(data.AreStatsReady);
}

std::u16string Param(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    return param ? std::u16string(param->text) : u"<none>";
}

TEST(ProgressionTexts, PositionsZeroAndMinusOneAreBlankAndOtherNumbersPrinted)
{
    // A null text stands for a blank position. The -2 case shows that just 0 and -1 are blank, not
    // negative numbers in general.
    const std::pair<int32_t, const char16_t*> cases[] = {{0, nullptr}, {-1, nullptr}, {-2, u"-2"}, {7, u"7"}};
    for (const auto& [position, shown] : cases) {
        SCOPED_TRACE(position);
        const TextLib::TextEntry text = OL_ProgressionTable::PositionText(position);
        if (!shown) {
            // Blank is a library text entry, not an empty literal, so the id and the row are
            // checked instead of the text.
            EXPECT_TRUE(text.GetId().EqualsName("EMPTY_STRING"));
            EXPECT_EQ(text.GetRow(), 1);
        } else {
            EXPECT_EQ(std::u16string(text.GetLiteralText()), shown);
        }
    }
}

TEST(ProgressionTexts, LengthsInKilometresOrMilesAndJumpsInMetresOrYards)
{
    // The input is in metres and the flag chooses metric. Fractions are dropped, not rounded: 1999
    // m shows 1 km, and 16093 m is 9.9998 miles and shows 9. The unit is chosen by the entry's
    // row, 1 for kilometres and 0 for miles.
    EXPECT_EQ(Param(OL_ProgressionTable::KilometersText(1000, false), u"distance"), u"0") << "0.62 miles, truncated";
    EXPECT_EQ(Param(OL_ProgressionTable::KilometersText(1999, true), u"distance"), u"1");
    EXPECT_EQ(Param(OL_ProgressionTable::KilometersText(16093, false), u"distance"), u"9");
    EXPECT_EQ(OL_ProgressionTable::KilometersText(1000, true).GetRow(), 1);
    EXPECT_EQ(OL_ProgressionTable::KilometersText(1000, false).GetRow(), 0);
    // Jumps come in centimetres and keep two decimals: 9144 cm are 91.44 m, which is exactly 100
    // yards.
    EXPECT_EQ(Param(OL_ProgressionTable::JumpText(9144, false), u"distance"), u"100.00");
    EXPECT_EQ(Param(OL_ProgressionTable::JumpText(9144, true), u"distance"), u"91.44");
    EXPECT_TRUE(OL_ProgressionTable::JumpText(9144, true).GetId().EqualsName("FORMAT_METERS_YARDS"));
}

TEST(ProgressionTexts, ThreeStarImagesAtMost)
{
    for (int32_t stars : {0, 2, 3, 5}) {
        SCOPED_TRACE(stars);
        // Images are numbered from 0, so two stars light images 0 and 1. Image 3 stays off even
        // with five stars, because the table has three images.
        for (int32_t image = 0; image < 3; ++image) EXPECT_EQ(OL_ProgressionTable::IsStarShown(image, stars), image < stars);
        EXPECT_FALSE(OL_ProgressionTable::IsStarShown(3, stars));
    }
}

} // namespace progression_table_test
