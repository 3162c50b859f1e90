// The fillers the set-up and result pages share, on the sample installation's database: a
// rally with its stages (all, or the first few), the ghost flags only when asked, the
// stage icons by place, the lock of a stage, a car without a maker, and a result row of
// another kind of event.
#include "game/menu/controllers/DataViewFiller.h"

#include <gtest/gtest.h>

#include <string>

#include "EventSetupTestSupport.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/VehicleRecords.h"

using EventSetupTest::EventSetupPages;

TEST_F(EventSetupPages, ARallyListsItsStagesOrTheFirstOnesTheCountAsks)
{
    struct Case {
        size_t count;
        std::vector<const char*> stages;
    };
    // A count of 0 means no limit, not an empty list. A count above the rally's three stages, such
    // as 9, is cut to what exists.
    const Case cases[] = {
        {0, {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN"}},
        {2, {"TRACK_TEST_UP", "TRACK_TEST_SSS"}},
        {3, {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN"}},
        {9, {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN"}},
    };
    const DataViewFiller filler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        DataView::Rally rally;
        ASSERT_TRUE(filler.FillRally(rally, ZUN::CObjectId("RALLY_SAMPLE"), false, c.count));
        // Fatal on a mismatch, since the loop indexes the filled stages by the expected count.
        ASSERT_EQ(rally.Stages.Stage.Count(), c.stages.size());
        for (size_t i = 0; i < c.stages.size(); ++i) {
            EXPECT_TRUE(rally.Stages.Stage[i].Key.EqualsName(c.stages[i]));
            // The icon follows the stage's place in the list, not the stage itself, so the same
            // stage would get another icon at another place.
            EXPECT_STREQ(rally.Stages.Stage[i].Icon, DataViewFiller::kStageIcons[i]);
        }
        EXPECT_TRUE(rally.Key.EqualsName("RALLY_SAMPLE"));
        EXPECT_TRUE(rally.Enabled);
        ASSERT_EQ(rally.Groups.Count(), 2u);
        EXPECT_TRUE(rally.Groups[1].EqualsName("FILTER_GROUP_EXTRA"));
        EXPECT_TRUE(rally.Nation.Key.EqualsName("FRA"));
        EXPECT_FALSE(rally.Nation.InUse);
    }
    DataView::Rally untouched;
    // A mark that would be lost if the filler reset or partly filled the view before it found the
    // rally missing.
    untouched.Difficulty = 4;
    EXPECT_FALSE(filler.FillRally(untouched, ZUN::CObjectId("NO_SUCH_RALLY"), false, 0));
    EXPECT_EQ(untouched.Difficulty, 4) << "a rally the database lacks writes nothing";
}

// Stored ghosts as the save system would count them: an online one of every stage, a local
// one of the second.
int32_t StoredGhosts(const ZUN::CObjectId&, int32_t stage, bool online) { return online || stage == 1 ? 1 : 0; }

TEST_F(EventSetupPages, TheGhostFlagsAreSetOnlyWhenAsked)
{
    const DataViewFiller filler;
    DataView::Rally rally;
    // The counting function is passed here too, and it would report ghosts for every stage. The
    // flags stay false only because the third argument is false.
    ASSERT_TRUE(filler.FillRally(rally, ZUN::CObjectId("RALLY_SAMPLE"), false, 0, &StoredGhosts));
    for (const DataView::Stage& stage : rally.Stages.Stage) {
        EXPECT_FALSE(stage.HasOnlinePhantom);
        EXPECT_FALSE(stage.HasLocalPhantom);
    }
    // Fills the same view a second time. Three stages afterwards, not six, show that a fill
    // replaces the earlier list instead of adding to it.
    ASSERT_TRUE(filler.FillRally(rally, ZUN::CObjectId("RALLY_SAMPLE"), true, 0, &StoredGhosts));
    ASSERT_EQ(rally.Stages.Stage.Count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(rally.Stages.Stage[i].HasOnlinePhantom);
        // Online and local ghosts are counted separately for each stage index: the function
        // reports a local one only for index 1, the second stage.
        EXPECT_EQ(rally.Stages.Stage[i].HasLocalPhantom, i == 1);
    }
}

TEST_F(EventSetupPages, TheEighthStageAndLaterHaveNoIcon)
{
    // The index starts at 0 while the icon names start at 01, so index 6 gives special_07, the
    // last one. Index 7 is already the eighth stage and gets a defined result instead of a read
    // past the table.
    EXPECT_STREQ(DataViewFiller::StageIconAt(0), "special_01");
    EXPECT_STREQ(DataViewFiller::StageIconAt(6), "special_07");
    EXPECT_STREQ(DataViewFiller::StageIconAt(7), "");
    EXPECT_STREQ(DataViewFiller::StageIconAt(100), "");
}

TEST_F(EventSetupPages, AStageTheLockListNamesIsShownDisabled)
{
    const DataViewFiller filler;
    DataView::Rally rally;
    // The lock applies to a single stage: the rally is still filled and lists all three, and only
    // the one at index 1 loses its Enabled flag.
    ASSERT_TRUE(filler.FillRally(rally, ZUN::CObjectId("RALLY_SAMPLE_COAST"), false, 0));
    ASSERT_EQ(rally.Stages.Stage.Count(), 3u);
    EXPECT_TRUE(rally.Stages.Stage[0].Enabled);
    EXPECT_FALSE(rally.Stages.Stage[1].Enabled) << "the \"Stage\" lock list names it";
    EXPECT_TRUE(rally.Stages.Stage[2].Enabled);
    EXPECT_TRUE(rally.Stages.Stage[0].OfficialRally.EqualsName("RALLY_SAMPLE_COAST"));
    // The forest stage's gravel, its stretch of mud and its snow over the pass, as the build
    // measured them on its line.
    ASSERT_EQ(rally.Stages.Stage[0].Terrains.Count(), 3u);
    // The three shares add up to 100: 94 + 3 + 3.
    EXPECT_EQ(rally.Stages.Stage[0].Terrains[0].Percentage, 94);
    EXPECT_EQ(rally.Stages.Stage[0].Terrains[1].Percentage, 3);
    EXPECT_EQ(rally.Stages.Stage[0].Terrains[2].Percentage, 3);
}

TEST_F(EventSetupPages, ACarWithoutMakerKeepsItsLogosAndGetsItsCategoryCard)
{
    const DataViewFiller filler;
    DataView::Vehicle car;
    // These marks show what the filler overwrites. This car has a maker in the database, so its
    // logo must replace the mark.
    car.Logo = "Kept.dds";
    car.LogoBig = "KeptBig.dds";
    filler.FillVehicleById(car, ZUN::CObjectId("CAR_ARDENA_A1"));
    EXPECT_TRUE(car.Key.EqualsName("CAR_ARDENA_A1"));
    EXPECT_STREQ(car.Logo, "Ardena.dds") << "the maker's logo";
    EXPECT_TRUE(car.Category.Key.EqualsName("QEL"));
    EXPECT_FLOAT_EQ(car.OverallBarLimit, 10.0f);

    // Built by hand so that its maker's id finds nothing in the database. FillVehicle takes the
    // record itself, so the car need not be stored either.
    DB::Vehicle orphan;
    orphan.m_oId = ZUN::CObjectId("CAR_ORPHAN");
    orphan.m_oManufacturer = ZUN::CObjectId("NO_SUCH_MAKER");
    DataView::Vehicle shown;
    shown.Logo = "Kept.dds";
    shown.LogoPic = "KeptPic.dds";
    filler.FillVehicle(shown, &orphan);
    EXPECT_TRUE(shown.Key.EqualsName("CAR_ORPHAN"));
    EXPECT_STREQ(shown.Logo, "Kept.dds");
    EXPECT_STREQ(shown.LogoPic, "KeptPic.dds");
    // Set although no maker was found: the tyre logo does not depend on the maker, unlike the two
    // logos above.
    EXPECT_STREQ(shown.TyresLogo, "sponsor_small");

    // The view still holds the orphan car from the call before, which is how the test can tell
    // cleared fields from untouched ones. As the key survives, it does not tell whether the view
    // shows a car.
    filler.FillVehicle(shown, nullptr);
    EXPECT_EQ(shown.Logo, nullptr) << "no car clears the pictures";
    EXPECT_TRUE(shown.Key.EqualsName("CAR_ORPHAN")) << "and nothing else";
}

TEST_F(EventSetupPages, AResultRowOfAnotherKindKeepsItsTimesAndTakesItsPlace)
{
    const DataViewFiller filler;
    GameData::SingleStageItemResults stage;
    stage.GetLapResults().SetTotalLapTime(65.5f);
    stage.SetRetired(true);
    stage.SetPenaltyTime(10.0f);
    DataView::BaseResultRow row;
    // The place passed in starts at 0 and the position shown starts at 1, so 2 becomes 3. The
    // penalty is kept in its own field: the race time stays 65.5 and does not become 75.5.
    filler.FillStageResultRow(row, stage, 2, ZUN::CObjectId("ROSTER_QEL"));
    EXPECT_EQ(row.Position, 3);
    EXPECT_FLOAT_EQ(row.RaceTime, 65.5f);
    EXPECT_TRUE(row.Retired);
    EXPECT_FLOAT_EQ(row.PenaltyTime, 10.0f);

    GameData::RallyItemResults rally;
    // The row is reused on purpose. It still carries the stage's 65.5 and its retirement, and a
    // result of another kind changes only the position here, so a caller that reuses rows gets the
    // old times back.
    filler.FillStageResultRow(row, rally, 0, ZUN::CObjectId("ROSTER_QEL"));
    EXPECT_EQ(row.Position, 1);
    EXPECT_FLOAT_EQ(row.RaceTime, 65.5f) << "a rally result has no stage time";
    EXPECT_TRUE(row.Retired);

    // Both the stage result and the row say retired at this point, so the false checked below must
    // have been written by this call.
    filler.FillStageTimeRow(row, stage, 4, ZUN::CObjectId("ROSTER_QEL"));
    EXPECT_EQ(row.Position, 5);
    EXPECT_FALSE(row.Retired) << "the time row never shows a retirement";
}
