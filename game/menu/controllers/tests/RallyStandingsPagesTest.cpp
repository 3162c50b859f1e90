// The rally's standings pages and the party's: the rally table with restart and replay
// offered only to a lone player who did not retire, the record events, the championship's
// rally page telling whether the rally is over on "CONFIRM", and the party page's best
// human on the podium.
#include "game/menu/controllers/InChampRallyStandingsController.h"
#include "game/menu/controllers/PartyStandingsController.h"
#include "game/menu/controllers/RallyOverviewController.h"
#include "game/menu/controllers/RallyStandingsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/flow/machine/IEndRacePageHost.h"
#include "libs/db/TableRecords.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::Driver;
using ResultsTest::TableResults;

namespace {

// Plays the race mode for the pages: a macro controller that carries the registered modules and is
// also the host the page asks how the race was left. It reports the race controller's type
// descriptor, so code that checks the type takes it for a race.
class RallyRace : public CMacroController, public IEndRacePageHost {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    // Returns false and leaves the result untouched, so the rows a page shows have to come from
    // the registered results module.
    bool GetStageResults(GameData::EventResult&) const override { return false; }
    int32_t GetRaceExitKind() const override { return exit; }
    // Zero is the ordinary end of a stage; a case overwrites it before the page is built.
    int32_t exit = 0;
};

} // namespace

// Runs one page per case and checks the two buttons together with the label fired on "CONFIRM". A
// retirement ends the rally whatever stages are left and takes both buttons away, while a second
// player removes just the restart.
TEST(RallyStandingsPages, InAChampionshipConfirmTellsWhetherTheRallyIsOver)
{
    const struct Case {
        const char* what;
        bool lastStageRun; // the rally's results say it is finished
        int32_t completed; // the rally's stages taken into it
        int32_t exit;
        int32_t players;
        const char* label;
        bool restart, replay;
    } cases[] = {
        {"after the rally's last stage", true, 1, 0, 1, "RALLY_ENDED", true, true},
        {"after an earlier stage", false, 1, 0, 1, "RALLY_IN_PROGRESS", true, true},
        // The page shows before the mode takes the stage just run into the rally.
        {"after the last stage, not yet taken into the rally", false, 2, 0, 1, "RALLY_ENDED", true, true},
        {"after the first stage, not yet taken into the rally", false, 0, 0, 1, "RALLY_IN_PROGRESS", true, true},
        {"retired from the event with stages left", false, 1, IEndRacePageHost::kExitRetired, 1, "RALLY_ENDED", false,
         false},
        {"retired under the super-rally rule", false, 1, IEndRacePageHost::kExitSuperRallyRule, 1, "RALLY_ENDED", false,
         false},
        {"two players", false, 1, 0, 2, "RALLY_IN_PROGRESS", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RallyRace race;
        MenuTestChoices choices;
        choices.players = c.players;
        TableResults results;
        // A rally of three stages with times for two of them. With completed at 2 and the finished
        // flag still false, the stage just run is the third, so the label is "RALLY_ENDED"; with
        // completed at 0 it is the first, so the rally goes on.
        TableResults::Container& rally =
            results.Rally(3, {{{"A", 60.0f}, {"B", 61.0f}}, {{"A", 60.0f}, {"B", 61.0f}}});
        // Both values are set by hand after the rows are entered, so a case can describe the
        // moment when the last stage has been run but the rally is not yet marked finished.
        rally.completed = c.completed;
        rally.finished = c.lastStageRun;
        race.exit = c.exit;
        // The page receives only the race, so the choices and the results must be registered on it
        // before the page is built.
        race.RegisterModule(&choices);
        race.RegisterModule(&results);
        RecordingFlow flow;
        ZUN::CXR_MetadataRegistryContext registry;
        InChampRallyStandingsController page(nullptr, &registry, &flow, &race);
        EXPECT_EQ(page.IsRestartEnabled(), c.restart);
        EXPECT_EQ(page.IsReplayEnabled(), c.replay);
        EXPECT_EQ(page.GetStandings().Results.Result.Count(), 2u);
        // The stage number is compared just in the cases with one completed stage, where the
        // expected number is 1.
        if (c.completed == 1) EXPECT_EQ(page.GetStandings().CurrentStageNum, 1);
        page.SendEvent("CONFIRM", ZUN::GVariant(), ZUN::CObjectId());
        // Comparing the whole list also proves that "CONFIRM" fires a single label.
        EXPECT_EQ(flow.labels, std::vector<std::string>{c.label});
        EXPECT_NE(registry.Find("Controller"), nullptr);
    }
}

// Separates labels fired while the event is handled from those that wait for an update. Saving or
// declining the record leaves at once, whereas the record dialog is opened by a later update.
TEST(RallyStandingsPages, TheRallyPageSavesItsRecordAndLeavesOnConfirm)
{
    const struct Case {
        std::vector<const char*> events;
        // The labels expected straight after the events, and those expected from the updates that
        // follow.
        std::vector<std::string> now, next;
    } cases[] = {
        {{"RECORD_NO_SAVE"}, {"CONFIRM_AFTER_SAVE"}, {}},
        {{"SAVE_RECORD Me"}, {"CONFIRM_AFTER_SAVE"}, {}},
        {{"SAVE_RECORD_RESTART"}, {}, {}}, // no restart-after-save on the rally page
        {{"SAVE_RECORD_DIALOG"}, {}, {"VKB_RECORD_DIALOG"}},
        {{"CONFIRM"}, {"CONFIRM"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events[0]);
        RallyRace race;
        RecordingFlow flow;
        // The registry is null and the race has no modules, so the page has to handle its record
        // events without choices or results.
        RallyStandingsController page(nullptr, nullptr, &flow, &race);
        for (const char* e : c.events) page.SendEvent(e, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, c.now);
        // Cleared so that the next comparison sees only what the updates fire; a label sent at
        // once and then repeated would show up there.
        flow.labels.clear();
        page.Update(0.04f);
        // The second update shows that a waiting label is fired once: a repeat would give two
        // entries where the case expects one.
        page.Update(0.04f);
        EXPECT_EQ(flow.labels, c.next);
    }
}

// Checks the podium position and name for two human players among computer drivers. The position
// counts from 0 in the ranked list, and a human in fourth place or lower does not count.
TEST_F(EventSetupPages, ThePartyPageNamesTheBestHumanOnThePodium)
{
    // Player numbers start at 0, so 1 is the second player. The config must exist, because its
    // name is what the winning cases are compared with.
    ASSERT_FALSE(DB::GetPlayerConfigByNumber(1).IsEmpty());
    const DB::PlayerConfig* second = DB::FindPlayerConfigByNumber(1);
    ASSERT_NE(second, nullptr);
    struct Case {
        const char* what;
        // The stage's drivers as they were entered ("#P0", "#P1": the players), each a
        // second slower than the one before unless `times` says otherwise.
        std::vector<std::string> entered;
        // Either empty or at least as long as the list of drivers, since it is indexed by the
        // driver's place in that list.
        std::vector<float> times;
        int32_t firstPos;
        bool secondPlayersName;
    };
    const Case cases[] = {
        {"the second player wins", {"#P1", "AI_A", "#P0", "AI_B"}, {}, 0, true},
        {"no human in the top three", {"AI_A", "AI_B", "AI_C", "#P0", "#P1"}, {},
         PartyStandingsController::kNoPlayerOnPodium, false},
        {"the second player third, the first fourth", {"AI_A", "AI_B", "#P1", "#P0"}, {}, 2, true},
        // The stage ranks its list by time, whatever order its drivers were entered in.
        {"entered first, ranked by time", {"AI_A", "AI_B", "#P1", "#P0"}, {64.0f, 61.0f, 60.0f, 62.0f}, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<ResultsTest::StageTime> rows;
        // Without given times the drivers get 60, 61, 62 seconds and so on, so entry order is also
        // the ranking. In the last case 64, 61, 60 and 62 put "#P1" first with 60, although it was
        // entered third, and the expected position is 0.
        for (size_t i = 0; i < k.entered.size(); ++i)
            rows.push_back({k.entered[i], k.times.empty() ? 60.0f + float(i) : k.times[i]});
        TableResults results;
        results.Stage("SingleStageContainer", rows);
        choices.players = 2;
        // Each case gets its own mode and results, declared before the page so that they outlive
        // it.
        CMacroController mode;
        mode.RegisterModule(&choices);
        mode.RegisterModule(&results);
        PartyStandingsController page(nullptr, &registry, &flow, &mode);
        EXPECT_EQ(page.GetFirstPlayerPos(), k.firstPos);
        // The name is compared only when the second player is the expected one; with nobody on the
        // podium there is no name to expect.
        if (k.secondPlayersName) EXPECT_EQ(page.GetFirstPlayerName(), second->m_Name);
        EXPECT_GE(page.GetStandings().Results.Result.Count(), 3u);
    }
}

// The selected stage counts from 0 and stops at both ends of the rally instead of wrapping round.
TEST_F(EventSetupPages, TheRallyOverviewStepsThroughTheStagesRunWithinTheRally)
{
    TableResults results;
    TableResults::Container& rally = results.Rally(
        3, {{{"A", 60.0f}, {"B", 61.0f}}, {{"A", 60.0f}, {"B", 59.0f}}, {{"A", 60.0f}, {"B", 61.0f}}});
    // All three stages are completed, so the page opens on index 2, the last one.
    rally.completed = 3;
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE");
    CMacroController mode;
    mode.RegisterModule(&choices);
    mode.RegisterModule(&results);
    RallyOverviewController page(nullptr, &registry, &flow, &mode);
    // Held by reference so that the checks after each event read the page's current standings.
    const DataView::RallyStandingsOverview& overview = page.GetStandings();
    EXPECT_EQ(overview.Standings.Standing.Count(), 3u);
    EXPECT_EQ(overview.SelectedStage, 2) << "the last stage run";
    auto send = [&page](const char* e) { page.SendEvent(e, ZUN::GVariant(), ZUN::CObjectId()); };
    // The steps build on each other: 2 stays 2 at the right end, goes down to 1 and 0, stays 0 at
    // the left end, then returns to 1. Changing their order changes the expected values.
    const struct Step {
        const char* event;
        int32_t selected;
    } steps[] = {{"SELECT_STAGE_RIGHT", 2}, // the rally's last stage: no further
                 {"SELECT_STAGE_LEFT", 1},  {"SELECT_STAGE_LEFT", 0}, {"SELECT_STAGE_LEFT", 0},
                 {"SELECT_STAGE_RIGHT", 1}};
    for (const Step& s : steps) {
        send(s.event);
        EXPECT_EQ(overview.SelectedStage, s.selected) << s.event;
    }
    ASSERT_GE(overview.CurrentRally.Stages.Stage.Count(), 2u);
    // The steps left stage 1 selected, so the logo must be that stage's icon; the count check
    // above keeps the index within the list.
    EXPECT_STREQ(overview.CurrentStageLogo, overview.CurrentRally.Stages.Stage[1].Icon);
    EXPECT_NE(registry.Find("Controller"), nullptr);
    // Its back goes back to where it was opened from.
    EXPECT_TRUE(flow.labels.empty());
    send("BACK");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
}
