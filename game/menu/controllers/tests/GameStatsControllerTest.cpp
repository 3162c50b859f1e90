// The statistics page's controller on the sample's database: the hall of fame sums the
// categories' times cut to whole minutes, ratios show whole hundredths, a chosen category
// shows "NOT_AVAILABLE" as favourite category, rewinds are an offline row only, no
// statistics container leaves empty pages that are still set, and the page's cheats follow
// the sample's cheat keys only while the cheats are on and the page is open.
#include "game/menu/controllers/GameStatsController.h"

#include <gtest/gtest.h>

#include <string>

#include "CheatKeys.h"
#include "EventSetupTestSupport.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/CheatManager.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/tests/ScopedTestTexts.h"
#include "libs/widget/TimeGapText.h"

namespace {

// Adds a registered statistics container to the database set up by the base. The tests fill the
// container first and then build a controller, which finds it through the registry and has its
// pages ready once constructed.
class StatisticsPage : public EventSetupTest::EventSetupPages {
protected:
    void SetUp() override
    {
        EventSetupPages::SetUp();
        stats.m_OfflineGameStats.Init(8, 8);
        stats.m_OnlineGameStats.Init(8, 8);
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The registry was given the address of a fixture member,
        // so the entry has to go before the fixture does.
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
        EventSetupPages::TearDown();
    }
    // The row of that label on a page; null without it.
    static const TextLib::TextEntry* Value(const DataView::GameStatsPage& page, const char* label)
    {
        // Labels and values are parallel arrays: the label at index i belongs to the value at the
        // same index. The pointer returned leads into the page itself, so it should be fetched
        // again after the page is rebuilt.
        for (size_t i = 0; i < page.LabelsNames.Count(); ++i)
            if (page.LabelsNames[i].HasId(ZUN::CObjectId(label))) return &page.Values[i];
        return nullptr;
    }
    static std::string Param(const TextLib::TextEntry* entry, const char16_t* name)
    {
        // A missing row and a missing parameter both read as "-", so a failed comparison shows in
        // the test's output instead of dereferencing null.
        const TextLib::TextEntryParam* param = entry ? entry->FindParam(name) : nullptr;
        return param ? ZUN::Utf16ToUtf8(param->text) : "-";
    }
    // The CATEGORY event names a category by the 32-bit hash of its id, passed as a signed
    // integer. The value 0 is kept for the hall of fame.
    static uint32_t Fold(const char* key) { return ZUN::CObjectId(key).Hash32(); }

    GameStats::StatsContainer stats;
};

} // namespace

TEST_F(StatisticsPage, TheHallOfFameSumsWholeMinutesAndRatiosShowWholeHundredths)
{
    GameStats::GlobalStats& offline = stats.m_OfflineGameStats;
    // Each category's time is cut to minutes before the sum: 59 s gives 0 and 61 s gives 1, so the
    // page shows 1 minute. Adding the seconds first would give 120 s and show 2.
    offline.ClaimCategory(ZUN::CObjectId("QEL"))->General.RacedTime = 59;
    offline.ClaimCategory(ZUN::CObjectId("SQEL"))->General.RacedTime = 61;
    // The ratios are written straight into the hall of fame's own record, unlike the times, which
    // are gathered from the categories. 0.3333 is shown as 33 and 0.5 as 50.
    offline.HallOfFameStats.General.StageVictoryPercentage = 0.3333f;
    offline.HallOfFameStats.SinglePlayerOnlyStats.RallyVictoryPercentage = 0.5f;
    GameStatsController controller(nullptr, &registry, &flow, &owner);
    const DataView::GameStatsContainer& pages = controller.GetStats();
    EXPECT_TRUE(pages.IsDataSet);
    EXPECT_EQ(pages.StatsOne.LabelsNames.Count(), 10u);
    EXPECT_EQ(pages.StatsTwo.LabelsNames.Count(), 10u);
    EXPECT_EQ(pages.StatsThree.LabelsNames.Count(), 10u) << "offline: the rewinds' row too";
    const TextLib::TextEntry* time = Value(pages.StatsOne, "TOTAL_RACING_TIME");
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->HasId(ZUN::CObjectId("TIME_FORMAT_3")));
    EXPECT_EQ(Param(time, u"mm"), "1") << "59 s and 61 s: 0 and 1 whole minutes";
    EXPECT_EQ(Param(time, u"hh"), "0");
    EXPECT_EQ(Param(Value(pages.StatsOne, "STAGE_VICTORY_PERCENTAGE"), u"number"), "33");
    EXPECT_EQ(Param(Value(pages.StatsTwo, "RALLY_VICTORIES_PERCENTAGE"), u"number"), "50");
    const TextLib::TextEntry* favourite = Value(pages.StatsThree, "FAVORITE_CATEGORY");
    ASSERT_NE(favourite, nullptr);
    EXPECT_TRUE(favourite->HasId(ZUN::CObjectId("EMPTY_STRING"))) << "no favourite yet: the empty text";
}

TEST_F(StatisticsPage, AChosenCategoryShowsItsOwnValuesAndNoFavouriteCategory)
{
    GameStats::CategoryStats* qel = stats.m_OfflineGameStats.ClaimCategory(ZUN::CObjectId("QEL"));
    ASSERT_NE(qel, nullptr);
    // 10925 s in all: 3 whole hours leave 125 s, which is 2 whole minutes, and the last 5 s are
    // not shown.
    qel->General.RacedTime = 3 * 3600 + 125;
    qel->General.GreenSectors = 7;
    GameStatsController controller(nullptr, &registry, &flow, &owner);
    controller.HandleEvent("CATEGORY", ZUN::GVariant::FromInt(int32_t(Fold("QEL"))));
    ASSERT_NE(controller.GetCategory(), nullptr);
    EXPECT_TRUE(controller.GetCategory()->GetId().EqualsName("QEL"));
    const DataView::GameStatsContainer& pages = controller.GetStats();
    EXPECT_EQ(Param(Value(pages.StatsOne, "TOTAL_RACING_TIME"), u"hh"), "3");
    EXPECT_EQ(Param(Value(pages.StatsOne, "TOTAL_RACING_TIME"), u"mm"), "2");
    const TextLib::TextEntry* green = Value(pages.StatsThree, "GREEN_SECTORS");
    ASSERT_NE(green, nullptr);
    // A plain count is held as literal text, while times and ratios are formatted texts whose
    // numbers sit in named parameters.
    EXPECT_EQ(ZUN::Utf16ToUtf8(green->GetLiteralText()), "7");
    const TextLib::TextEntry* favourite = Value(pages.StatsThree, "FAVORITE_CATEGORY");
    ASSERT_NE(favourite, nullptr);
    EXPECT_TRUE(favourite->HasId(ZUN::CObjectId("NOT_AVAILABLE")));
    // Back to the hall of fame with 0.
    controller.HandleEvent("CATEGORY", ZUN::GVariant::FromInt(0));
    EXPECT_EQ(controller.GetCategory(), nullptr);
}

// "Time raced" read as the player reads it, whichever form the dictionaries give the text
// it shares with the records' race clocks: the race clocks' form (the sample's) tells every
// minute with no seconds, a form with days and hours tells them apart; the records' race
// time through the same text fills it whole too.
TEST_F(StatisticsPage, TimeRacedReadsAsTextInEitherFormOfItsText)
{
    const struct {
        const char* source;
        const char* raced;
        const char* race;
    } cases[] = {
        {"TIME_FORMAT_3 = %%sign%%%%mm%%:%%ss%%.%%ms%%\n", "1622:00.00", "+01:05.250"},
        {"TIME_FORMAT_3 = %%dd%%d %%hh%%h %%mm%%min\n", "1d 3h 2min", nullptr},
    };
    // 97325 s is 1622 whole minutes with 5 s cut off, so the clock form reads 1622:00.00. The same
    // minutes split into 1440 + 180 + 2, which is 1 day, 3 hours and 2 minutes in the other form.
    stats.m_OfflineGameStats.ClaimCategory(ZUN::CObjectId("QEL"))->General.RacedTime = 27 * 3600 + 125;
    for (const auto& c : cases) {
        // The texts must stay in scope until the last GetText of the pass, since the entries hold
        // only an id and parameters and the wording comes from the dictionary.
        ScopedTestTexts texts(c.source);
        GameStatsController controller(nullptr, &registry, &flow, &owner);
        const TextLib::TextEntry* found = Value(controller.GetStats().StatsOne, "TOTAL_RACING_TIME");
        ASSERT_NE(found, nullptr);
        TextLib::TextEntry time = *found;
        const std::string raced = ZUN::Utf16ToUtf8(GetPlixTextsManager()->GetText(time));
        EXPECT_EQ(raced, c.raced) << c.source;
        // A leftover marker would mean that the form names a parameter the page did not fill in.
        EXPECT_EQ(raced.find("%%"), std::string::npos) << raced;
        if (!c.race) continue;
        TextLib::TextEntry record;
        // 65.25 s is 1 minute and 5.25 s, and the record's form also shows the sign, hence
        // +01:05.250.
        Widgets::FormatRaceTime(record, 65.25f);
        const std::string race = ZUN::Utf16ToUtf8(GetPlixTextsManager()->GetText(record));
        EXPECT_EQ(race, c.race) << c.source;
    }
}

TEST_F(StatisticsPage, RewindsAreAnOfflineRowAndNoContainerLeavesEmptyPagesSet)
{
    // The mode is set before the controller is built because the pages are filled during
    // construction.
    stats.m_eStatsMode = GameStats::StatsMode::Online;
    {
        GameStatsController controller(nullptr, &registry, &flow, &owner);
        EXPECT_EQ(controller.GetStats().StatsThree.LabelsNames.Count(), 9u);
        EXPECT_EQ(Value(controller.GetStats().StatsThree, "USED_REWIND"), nullptr);
    }
    // The first controller is out of scope by now, so the container is taken away only from the
    // one built next.
    dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    GameStatsController controller(nullptr, &registry, &flow, &owner);
    EXPECT_TRUE(controller.GetStats().IsDataSet);
    EXPECT_EQ(controller.GetStats().StatsOne.LabelsNames.Count(), 0u);
    // Registered again so that TearDown finds the entry it unregisters.
    dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
}

TEST_F(StatisticsPage, TheCheatsRaiseTheChosenCategoryOnly)
{
    GameStatsController controller(nullptr, &registry, &flow, &owner);
    // FindCategory still returning null shows that the cheat did not even create an entry. Once a
    // category is chosen, the same cheat creates it and counts 1.
    controller.RunCheat(GameStatsController::kCheatGreenSectors);
    EXPECT_EQ(stats.m_OfflineGameStats.FindCategory(ZUN::CObjectId("QEL")), nullptr) << "no category chosen: nothing";
    controller.HandleEvent("CATEGORY", ZUN::GVariant::FromInt(int32_t(Fold("QEL"))));
    controller.RunCheat(GameStatsController::kCheatGreenSectors);
    controller.RunCheat(GameStatsController::kCheatRanDistance);
    controller.RunCheat(GameStatsController::kCheatWonStages);
    const GameStats::CategoryStats* qel = stats.m_OfflineGameStats.FindCategory(ZUN::CObjectId("QEL"));
    ASSERT_NE(qel, nullptr);
    EXPECT_EQ(qel->General.GreenSectors, 1);
    EXPECT_EQ(qel->General.DistanceRun, GameStatsController::kCheatDistance);
    ASSERT_GE(qel->General.Tracks.GetUsedCount(), 1u);
    // One won stage raises both counters of the track, since a stage that was won was also raced.
    EXPECT_EQ(qel->General.Tracks.m_oValues[0].RacedTimes, 1);
    EXPECT_EQ(qel->General.Tracks.m_oValues[0].Won, 1);
    // A sum past the largest value is refused.
    const_cast<GameStats::CategoryStats*>(qel)->General.DistanceRun = 2147000000;
    // This total lies 483647 below the largest signed 32-bit value, so the case depends on
    // kCheatDistance being greater than that. The old value must stay, neither wrapped nor capped.
    controller.RunCheat(GameStatsController::kCheatRanDistance);
    EXPECT_EQ(qel->General.DistanceRun, 2147000000);
}

TEST_F(StatisticsPage, TheCheatKeysActOnlyWhileTheCheatsAreOnAndThePageIsOpen)
{
    CheatManager& cheats = CheatManager::GetInstance();
    CheatTest::CheatKeys keys;
    const auto press = [&](const char* key) { keys.Press(key); };
    // Looked up afresh on each call because the category has no entry until the first cheat that
    // takes effect creates it.
    const auto qel = [&]() { return stats.m_OfflineGameStats.FindCategory(ZUN::CObjectId("QEL")); };
    {
        GameStatsController controller(nullptr, &registry, &flow, &owner);
        controller.HandleEvent("CATEGORY", ZUN::GVariant::FromInt(int32_t(Fold("QEL"))));
        press("H");
        EXPECT_EQ(qel(), nullptr) << "the cheats are off";
        // The 8 key switches the cheats on and 9 switches them off. The earlier H was ignored and
        // is not made up for later, so the two presses that follow bring the count to exactly 2.
        press("8");
        ASSERT_TRUE(cheats.AreCheatsOn()) << cheats.GetLoadError();
        press("H");
        press("H");
        press("K");
        press("J");
        ASSERT_NE(qel(), nullptr);
        EXPECT_EQ(qel()->General.GreenSectors, 2);
        EXPECT_EQ(qel()->General.DistanceRun, GameStatsController::kCheatDistance);
        ASSERT_GE(qel()->General.Tracks.GetUsedCount(), 1u);
        EXPECT_EQ(qel()->General.Tracks.m_oValues[0].Won, 1);
        // The page shows the raised value at once.
        const TextLib::TextEntry* green = Value(controller.GetStats().StatsThree, "GREEN_SECTORS");
        ASSERT_NE(green, nullptr);
        EXPECT_EQ(ZUN::Utf16ToUtf8(green->GetLiteralText()), "2");
        press("9");
        EXPECT_FALSE(cheats.AreCheatsOn());
        press("H");
        EXPECT_EQ(qel()->General.GreenSectors, 2) << "the cheats switched off again";
        // The cheats are on again when the controller is destroyed, so the H pressed after the
        // block tests the closed page and not the switch.
        press("8");
    }
    press("H");
    EXPECT_EQ(qel()->General.GreenSectors, 2) << "the page closed took its cheats away";
    // Unregister returning false means there was nothing left to remove: the destroyed controller
    // had already withdrawn these cheats itself.
    for (int32_t number : {GameStatsController::kCheatGreenSectors, GameStatsController::kCheatWonStages,
                           GameStatsController::kCheatRanDistance})
        EXPECT_FALSE(cheats.Unregister(number)) << number;
    // The cheat manager is a singleton that outlives this test, so the cheats are switched off and
    // the key input forgotten before the next test runs.
    press("9");
    cheats.ForgetInput();
}
