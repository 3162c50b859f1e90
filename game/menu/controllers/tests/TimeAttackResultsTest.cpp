// The time attack's results on the sample installation's database: the player's run against
// the ghost's, sector by sector or lap by lap on a super special stage, the marks of a
// sector where both were as fast, no ghost's run, and the page's exit and restart for a run
// too slow to keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/dataviews/TimeAttackResultsDataView.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "game/menu/controllers/TimeAttackResultsController.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::TableResults;

namespace {

// A run: its total and four cumulative splits, or its lap times.
CAbsVehicleResults MakeRun(float total, std::vector<float> splits, std::vector<float> laps = {})
{
    CAbsVehicleResults run;
    run.fRaceTime = total;
    for (size_t i = 0; i < splits.size() && i < 4; ++i) run.fPartialRaceTime[i] = splits[i];
    for (size_t i = 0; i < laps.size() && i < 16; ++i) run.fLapTimeHistory[i] = laps[i];
    run.bFinish = true;
    return run;
}

// The time attack's runs: the player's (configuration 0) and the loaded ghost's, if any.
void TimeAttack(TableResults& results, const CAbsVehicleResults& player, const CAbsVehicleResults* ghost)
{
    TableResults::Container& c = results.containers["TimeAttackContainer"];
    c.standings.CreateTimeAttackItems(4);
    const ParticipantId me(DB::GetPlayerConfigByNumber(0));
    c.standings.AddResult(me, ZUN::CObjectId("PILOT_AUBERT"));
    c.standings.FindResult(me)->SetFromVehicleResults(me, ZUN::CObjectId("PILOT_AUBERT"), player);
    if (!ghost) return;
    const ParticipantId phantom(GameData::GetLoadedPhantomId(0));
    c.standings.AddResult(phantom, ZUN::CObjectId("PILOT_LAINE"));
    c.standings.FindResult(phantom)->SetFromVehicleResults(phantom, ZUN::CObjectId("PILOT_LAINE"), *ghost);
}

// Choices on the sample roster.
class RosterChoices : public MenuTestChoices {
public:
    ZUN::CObjectId GetCurrentRosterKey() const override { return ZUN::CObjectId("ROSTER_QEL"); }
};

// The time attack's mode over those results, with the sample roster's choices, and the
// labels its pages fire.
struct TimeAttackMode {
    explicit TimeAttackMode(TableResults& results)
    {
        mode.RegisterModule(&own);
        mode.RegisterModule(&results);
    }
    RosterChoices own;
    CMacroController mode;
    RecordingFlow labels;
};

// The shared time-attack view as the layer manager would keep it.
class TimeAttackViews : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(DataView::TimeAttackResultsDataView::ClassId()) ? &view : nullptr;
    }
    DataView::TimeAttackResultsDataView view;
};

} // namespace

TEST_F(EventSetupPages, TheRunIsComparedWithTheGhostsSectorBySectorOrLapByLap)
{
    const ZUN::CObjectId roster("ROSTER_QEL");
    const CAbsVehicleResults mine = MakeRun(100.0f, {20.0f, 40.0f, 60.0f, 80.0f}, {48.0f, 52.0f});
    // Sector 3 (60 to 80 s) as fast as the player's, the others slower or faster.
    const CAbsVehicleResults theirs = MakeRun(101.0f, {19.0f, 40.5f, 60.5f, 80.5f}, {50.0f, 51.0f});
    {
        SCOPED_TRACE("a stage of five sectors");
        TableResults results;
        TimeAttack(results, mine, &theirs);
        DataView::TimeAttackResultsDataView view;
        DataViewFiller().FillTimeAttackResults(view, results, nullptr, roster, ZUN::CObjectId("TRACK_TEST_UP"));
        EXPECT_TRUE(view.HasPhantom.Get());
        EXPECT_TRUE(view.GhostMov.Won.Get());
        EXPECT_FLOAT_EQ(view.PlayerTotalTime, 100.0f);
        const char* marks[5] = {"sector_red", "sector_green", "sector_green", "sector_green", "sector_green"};
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_TRUE(view.GhostMov.Sector.Row(k).Visible.Get()) << k;
            EXPECT_STREQ(view.GhostMov.Sector.Row(k).PlayerImage.Get(), marks[k]) << k;
        }
        EXPECT_STREQ(view.GhostMov.Sector.Row(3).GhostImage.Get(), "sector_red") << "equal: the player's green";
        EXPECT_FLOAT_EQ(DataViewFiller::SectorTime(mine, 4, false), 20.0f);
    }
    {
        SCOPED_TRACE("a super special stage of two laps");
        TableResults results;
        TimeAttack(results, mine, &theirs);
        DataView::TimeAttackResultsDataView view;
        DataViewFiller().FillTimeAttackResults(view, results, nullptr, roster, ZUN::CObjectId("TRACK_TEST_SSS"));
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(view.GhostMov.Sector.Row(k).Visible.Get(), k < 2) << k;
            EXPECT_EQ(view.NoGhostMov.Sector.Row(k).Visible.Get(), k < 2) << k;
        }
        EXPECT_STREQ(view.GhostMov.Sector.Row(0).PlayerImage.Get(), "sector_green") << "48 s against 50";
        EXPECT_STREQ(view.GhostMov.Sector.Row(1).PlayerImage.Get(), "sector_red") << "52 s against 51";
    }
    {
        SCOPED_TRACE("no ghost's run");
        TableResults results;
        TimeAttack(results, mine, nullptr);
        DataView::TimeAttackResultsDataView view;
        view.GhostMov.Won.Set(false);
        DataViewFiller().FillTimeAttackResults(view, results, nullptr, roster, ZUN::CObjectId("TRACK_TEST_UP"));
        EXPECT_FALSE(view.HasPhantom.Get());
        EXPECT_TRUE(view.GhostMov.Won.Get());
    }
}

TEST_F(EventSetupPages, ThePageLoadsThePlayersCarPictureAndTheGhostsWhenItHasARun)
{
    // The sample's drivers have no car pictures: these two get theirs for the test.
    auto* aubert = dynamic_cast<DB::Pilot*>(const_cast<DB::IPilot*>(DB::FindPilot(ZUN::CObjectId("PILOT_AUBERT"))));
    auto* laine = dynamic_cast<DB::Pilot*>(const_cast<DB::IPilot*>(DB::FindPilot(ZUN::CObjectId("PILOT_LAINE"))));
    ASSERT_NE(aubert, nullptr);
    ASSERT_NE(laine, nullptr);
    const ZUN::TString aubertLeft = aubert->m_szCarBigLeft, laineRight = laine->m_szCarBigRight;
    aubert->m_szCarBigLeft = "car_aubert_left";
    laine->m_szCarBigRight = "car_laine_right";
    TimeAttackViews shared;
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&shared);
    // The ghost's run first: its picture stays in the shared view for the run without one.
    for (const bool withGhost : {true, false}) {
        SCOPED_TRACE(withGhost ? "a ghost's run" : "no ghost");
        const CAbsVehicleResults ghost = MakeRun(95.0f, {19.0f, 38.0f, 57.0f, 76.0f});
        TableResults results;
        TimeAttack(results, MakeRun(100.0f, {20.0f, 40.0f, 60.0f, 80.0f}), withGhost ? &ghost : nullptr);
        TimeAttackMode own(results);
        TimeAttackResultsController page(nullptr, &registry, &own.labels, &own.mode);
        const char* player = shared.view.GhostMov.CarlogoP1.Get();
        ASSERT_NE(player, nullptr);
        EXPECT_STREQ(player, "car_aubert_left");
        // The ghost's picture is loaded only with a ghost's run.
        std::vector<std::string> expected{"car_aubert_left"};
        if (withGhost) expected.emplace_back("car_laine_right");
        EXPECT_EQ(page.GetPictures(), expected);
    }
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
    aubert->m_szCarBigLeft = aubertLeft;
    laine->m_szCarBigRight = laineRight;
}

TEST_F(EventSetupPages, ARunOfEightMinutesOrMoreLeavesThroughTheTooSlowDialog)
{
    const struct Case {
        float total;
        const char* event;
        std::vector<std::string> labels;
    } cases[] = {
        {480.0f, "EXIT", {"TOO_SLOW_DIALOG"}},           {479.9f, "EXIT", {"EXIT_EXECUTE"}},
        {480.0f, "RESTART", {"TOO_SLOW_DIALOG"}},        {100.0f, "RESTART", {"RESTART_EXECUTE"}},
        {480.0f, "AFTER_TOO_SLOW_DLG", {"CONFIRM_AFTER_SAVE"}}, {100.0f, "UPLOAD_CONFIRMED", {}},
        // The record-save steps it shares with the stage results page.
        {100.0f, "RECORD_NO_SAVE", {"CONFIRM_AFTER_SAVE"}},      {100.0f, "SAVE_RECORD Me", {"CONFIRM_AFTER_SAVE"}},
        {100.0f, "SAVE_RECORD_RESTART Me", {"RESTART_AFTER_SAVE"}},
    };
    TimeAttackViews shared;
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&shared);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.total));
        TableResults results;
        TimeAttack(results, MakeRun(c.total, {1.0f, 2.0f, 3.0f, 4.0f}), nullptr);
        TimeAttackMode own(results);
        RecordingFlow& labels = own.labels;
        {
            TimeAttackResultsController page(nullptr, &registry, &labels, &own.mode);
            page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
            EXPECT_EQ(labels.labels, c.labels);
            labels.labels.clear();
            page.Update(0.04f);
            if (std::string(c.event) == "UPLOAD_CONFIRMED")
                EXPECT_EQ(labels.labels, std::vector<std::string>{"UPLOAD_CONFIRMED"}) << "the next frame";
            else
                EXPECT_TRUE(labels.labels.empty());
        }
    }
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
}
