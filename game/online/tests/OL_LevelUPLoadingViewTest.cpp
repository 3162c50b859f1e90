// The level-up page's counting and penalty text: a level of 50 points fills in 5 seconds
// and one of 1,400 in 10 (140 points a second at most) after the first second, the count
// stops at each level's end with the rest of the gain left, and penalties of two
// categories make one text of the total with two parts.
#include "game/online/views/OL_LevelUPLoadingView.h"

#include <gtest/gtest.h>

#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/db/ExperienceGain.h"

namespace levelup_test {

using Counter = OL_LevelUPLoadingView::PointsCounter;

// Frames of 10 ms until the counter reaches the points or stops; the seconds counted.
float CountUntil(Counter& counter, int32_t points)
{
    float seconds = 0.0f;
    for (int i = 0; i < 100000 && counter.GetPoints() != points && counter.GetState() != Counter::kFinished; ++i) {
        counter.Update(0.01f);
        seconds += 0.01f;
    }
    return seconds;
}

TEST(LevelUpCounter, ALevelLastsAtLeastFiveSecondsAndCountsAtMost140PointsASecond)
{
    const std::pair<int32_t, float> cases[] = {{50, 5.0f}, {1400, 10.0f}};
    for (const auto& [points, seconds] : cases) {
        SCOPED_TRACE(points);
        Counter counter;
        counter.Init(0, points);
        counter.SetRange(0, points);
        counter.Start();
        EXPECT_EQ(counter.GetState(), Counter::kDelay);
        // The first point comes as the count starts: within one point's time of the whole.
        EXPECT_NEAR(CountUntil(counter, points), Counter::kStartDelay + seconds, counter.GetSecondsPerPoint() + 0.02f);
    }
}

TEST(LevelUpCounter, TheCountStopsAtTheLevelsEndWithTheRestOfTheGainLeft)
{
    Counter counter;
    counter.Init(90, 30);
    counter.SetRange(50, 100);
    counter.Start();
    counter.Update(1.0f);
    counter.Update(100.0f); // one long frame
    EXPECT_EQ(counter.GetPoints(), 100) << "stopped at the level's end";
    EXPECT_EQ(counter.GetRemaining(), 20);
    EXPECT_TRUE(counter.IsAtLevelEnd());
    EXPECT_TRUE(counter.IsNearEnd());
    // The next level: the count goes on to the end of the gain.
    counter.SetRange(100, 250);
    counter.SetPaused(true);
    EXPECT_FALSE(counter.Update(1.0f)) << "paused while the new level flashes";
    counter.SetPaused(false);
    CountUntil(counter, 120);
    counter.Update(1.0f);
    EXPECT_EQ(counter.GetPoints(), 120);
    EXPECT_EQ(counter.GetState(), Counter::kFinished);
}

TEST(LevelUpCounter, AtTheTopLevelTheRestComesInOneFrame)
{
    Counter counter;
    counter.Init(600, 75);
    counter.SetRange(500, 500); // the top level is open: an empty range
    counter.Start();
    counter.Update(1.0f);
    EXPECT_TRUE(counter.Update(0.01f));
    EXPECT_EQ(counter.GetPoints(), 675);
    EXPECT_EQ(counter.GetRemaining(), 0);
    EXPECT_EQ(counter.GetState(), Counter::kFinished);
}

TEST(LevelUpPenalties, TwoCategoriesMakeOneTextWithTwoParts)
{
    using View = OL_LevelUPLoadingView;
    std::vector<View::Penalty> penalties(4);
    penalties[0] = {-10, ZUN::CObjectId("QEL"), TextLib::TextEntry("DB_CATEGORY_QEL", 0)};
    penalties[1] = {-5, ZUN::CObjectId("PQEL"), TextLib::TextEntry("DB_CATEGORY_PQEL", 0)};
    penalties[2] = {-3, ZUN::CObjectId("QEL"), TextLib::TextEntry("DB_CATEGORY_QEL", 0)};
    penalties[3] = {-2, ZUN::CObjectId(), TextLib::TextEntry()};
    View::PenaltyText text = View::BuildPenaltyText(penalties);
    ASSERT_TRUE(text.shown);
    EXPECT_TRUE(text.total.GetId().EqualsName("OL_LEVELUP_PENALTY"));
    EXPECT_EQ(text.total.GetRow(), 0);
    ASSERT_NE(text.total.FindParam(u"hof"), nullptr);
    EXPECT_EQ(std::u16string(text.total.FindParam(u"hof")->text), u"20");
    ASSERT_EQ(text.categories.size(), 2u) << "one part per category";
    const bool qelFirst = ZUN::CObjectId("QEL").Get64() < ZUN::CObjectId("PQEL").Get64();
    const TextLib::TextEntry& qel = text.categories[qelFirst ? 0 : 1];
    EXPECT_EQ(qel.GetRow(), 1);
    EXPECT_EQ(std::u16string(qel.FindParam(u"points")->text), u"13");
    EXPECT_EQ(std::u16string(text.categories[qelFirst ? 1 : 0].FindParam(u"points")->text), u"5");

    EXPECT_FALSE(View::BuildPenaltyText({}).shown) << "no penalty, no text";
}

TEST(LevelUpRace, GainsBecomeRowsPenaltiesDoNotAndTheRaceIsTakenFromTheList)
{
    DB::ExperienceGainList list;
    list.m_iOnlineMode = OL_LevelUPLoadingView::kSuperSpecialMode;
    const int32_t points[] = {12, -40, 1, 0};
    for (int32_t p : points) {
        DB::ExperienceGain gain;
        gain.m_iPoints = p;
        gain.m_oTitle.SetFromName("OL_EXPERIENCE_SS_POS", 0);
        list.Add(gain);
    }
    GameData::OLPlayerShortStats row;
    row.SetStatUInt32("OverallPoints", 300);
    row.SetStatUInt32("SSS_POINTS", 90);
    const OL_LevelUPLoadingView::Race race = OL_LevelUPLoadingView::TakeRace(list, &row);
    ASSERT_EQ(race.gains.size(), 2u) << "1 point or more";
    EXPECT_EQ(race.gains[0].points, 12);
    EXPECT_EQ(race.gains[1].points, 1);
    EXPECT_EQ(race.penalties.size(), 2u) << "below 1 point, 0 included";
    EXPECT_TRUE(race.superSpecial);
    EXPECT_EQ(race.overallPoints, 300);
    EXPECT_EQ(race.classPoints, 90) << "the super special stage's points";
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.m_iOnlineMode, DB::ExperienceGainList::kDefaultOnlineMode);
}

} // namespace levelup_test
