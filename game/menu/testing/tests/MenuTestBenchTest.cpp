// The bench itself, on a fixture installation: a page whose button's action reaches its
// controller, which fires "PROCEED", so that a scripted confirm takes the flow to the next
// state; the page's values read by path; inputs that find nothing are told.
#include "game/menu/testing/MenuTestBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/Metadata.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/View.h"

namespace BenchTest {

// The fixture page's controller: "GO" (its button's action) counts a press and fires
// "PROCEED" at the flow.
class GoController : public ViewController {
public:
    static constexpr ZUN::TypeDescriptor kType{"BenchGoController", &ViewController::kType};
    GoController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                 CMacroController* owner)
        : ViewController(page, registry, target, owner), m_published(registry)
    {
        m_published.Publish(FrontEnd::PublishedNames::kController, this);
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant&) override
    {
        if (!FrontEnd::EventIs(name, "GO")) return;
        ++m_iPresses;
        FrontEnd::FireLabel(*this, "PROCEED");
    }

    int32_t m_iPresses = 0;
    FrontEnd::PublishedNames m_published;
    ZUN_METADATA_DECLARE(GoController);
};

ZUN_METADATA_DEFINE(GoController, "BenchGoController")
{
    c.Member("Presses", &GoController::m_iPresses);
}

// The page enters for three frames, stops shown at "FRM_NAV_EN", then exits.
std::vector<uint8_t> PageMovie()
{
    std::string error;
    std::vector<uint8_t> bytes = FrontEnd::MenuTestBench::PageMovie("BTN_Go", 3, 2, true, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

constexpr auto Prop = &FrontEnd::MenuTestBench::Prop;

struct Fixture {
    FrontEnd::MenuTestBench bench{"bench_"};
    Fixture()
    {
        bench.RegisterController<GoController>();
        const std::string movie = bench.WriteFile("GoPage.mwf", PageMovie());
        EXPECT_TRUE(bench.LoadPages("<Pages><View Type=\"View\" Name=\"Go\">" + Prop("FlashFile", movie) +
                                    "<Widget Type=\"Button\" Name=\"BTN_Go\">" + Prop("Response", "GO") +
                                    "</Widget></View></Pages>"));
        EXPECT_TRUE(bench.LoadFlow("<F><FSM Type=\"MenuFSM\" Name=\"Menu\">" + Prop("EntryPoint", "One") +
                                   "<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "Go") +
                                   Prop("Controller", "BenchGoController") + Prop("Transition", "PROCEED,Two") +
                                   "</State><State Type=\"DefaultState\" Name=\"Two\"/></FSM></F>"))
            << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    }
    int32_t PositionOf(const char* page) const
    {
        for (int32_t p = 0; p < 10; ++p)
            if (bench.PageAt(p) && bench.PageAt(p)->GetName() == page) return p;
        return -1;
    }
};

} // namespace BenchTest

using namespace BenchTest;

TEST(MenuTestBench, AScriptedConfirmOnTheButtonTakesTheFlowToTheNextState)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    ASSERT_EQ(f.bench.GetStateName(), "One");
    const int32_t at = f.PositionOf("Go");
    ASSERT_GE(at, 0) << "the page is open";
    EXPECT_EQ(f.bench.ReadInt(at, "Controller/Presses"), 0);
    const int32_t now = f.bench.GetFrameCount();
    f.bench.SetScript({{now + 2, FrontEnd::MenuTestBench::kConfirm, "BTN_Go"}});
    f.bench.Play(2);
    EXPECT_EQ(f.bench.GetStateName(), "One") << "nothing before the confirm";
    f.bench.Play(1);
    EXPECT_EQ(f.bench.ReadInt(at, "Controller/Presses"), 1) << "the page's value, read by path";
    f.bench.RunUntilRunning();
    EXPECT_EQ(f.bench.GetStateName(), "Two");
    EXPECT_EQ(f.bench.GetInputLog(), std::vector<std::string>{"confirm BTN_Go"});
    const auto& events = f.bench.GetFlowEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "changed One>Two"), events.end());
}

TEST(MenuTestBench, AnInputThatFindsNothingIsToldAndChangesNothing)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    const int32_t now = f.bench.GetFrameCount();
    f.bench.SetScript({{now, FrontEnd::MenuTestBench::kConfirm, "BTN_Missing"},
                       {now + 1, FrontEnd::MenuTestBench::kPageEvent, "BTN_Go:STAY"},
                       {now + 2, FrontEnd::MenuTestBench::kPageEvent, "BTN_Nowhere:GO"}});
    f.bench.Play(10);
    EXPECT_EQ(f.bench.GetStateName(), "One");
    EXPECT_EQ(f.bench.GetInputLog(),
              (std::vector<std::string>{"no BTN_Missing", "event STAY", "no BTN_Nowhere:GO"}));
    EXPECT_EQ(f.bench.ReadInt(f.PositionOf("Go"), "Controller/Presses"), 0);
    EXPECT_EQ(f.bench.ReadInt(9, "Controller/Presses"), 0) << "no page there";
}

TEST(MenuTestBench, AFlowThatIsNotThereDoesNotStart)
{
    Fixture f;
    EXPECT_FALSE(f.bench.Start("Elsewhere"));
    EXPECT_EQ(f.bench.GetStateName(), "");
    f.bench.Play(3);
    EXPECT_EQ(f.bench.GetFrameCount(), 3);
}

TEST(MenuTestBench, AScriptFileInTheGamesFormatPlaysTheSameAsOneGivenInCode)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    const int32_t now = f.bench.GetFrameCount();
    const std::string path = f.bench.WriteFile("Script.txt", "# press Go\n" + std::to_string(now + 1) +
                                                                 " confirm BTN_Go\r\n");
    ASSERT_TRUE(f.bench.LoadScript(path)) << f.bench.GetScriptErrors().front();
    f.bench.Play(1);
    EXPECT_EQ(f.bench.ReadInt(f.PositionOf("Go"), "Controller/Presses"), 0) << "the step waits for its frame";
    f.bench.Play(1);
    EXPECT_EQ(f.bench.ReadInt(f.PositionOf("Go"), "Controller/Presses"), 1);
    f.bench.RunUntilRunning();
    EXPECT_EQ(f.bench.GetStateName(), "Two");
    EXPECT_EQ(f.bench.GetInputLog(), std::vector<std::string>{"confirm BTN_Go"});
}

TEST(MenuTestBench, ABadScriptIsRefusedWithItsReasonsAndKeepsTheScriptBefore)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    f.bench.SetScript({{f.bench.GetFrameCount(), FrontEnd::MenuTestBench::kLabel, "PROCEED"}});
    EXPECT_FALSE(f.bench.SetScriptText("0 confirm BTN_Go\n0 press BTN_Go\n"));
    EXPECT_EQ(f.bench.GetScriptErrors(), std::vector<std::string>{"line 2: unknown input 'press' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)"});
    EXPECT_FALSE(f.bench.LoadScript(f.bench.WriteFile("", "") + "NoSuchScript.txt"));
    ASSERT_EQ(f.bench.GetScriptErrors().size(), 1u);
    EXPECT_NE(f.bench.GetScriptErrors().front().find("cannot open the input script"), std::string::npos);
    f.bench.Play(1);
    f.bench.RunUntilRunning();
    EXPECT_EQ(f.bench.GetInputLog(), std::vector<std::string>{"label PROCEED"}) << "the script before still plays";
    EXPECT_EQ(f.bench.GetStateName(), "Two");
}

TEST(MenuTestBench, TheStageDumpShowsTheOpenPagesObjects)
{
    Fixture f;
    EXPECT_EQ(f.bench.DumpStage(), "") << "nothing open before the flow starts";
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    // The button shows its face, the shape, inside it.
    EXPECT_EQ(f.bench.DumpStage(), "movie bench_GoPage.mwf\n  1 BTN_Go\n    1 #1\n  2 #1\n");
    ASSERT_EQ(f.bench.GetPlayer().GetMovieCount(), 1u);
    CXR_ZPlacedObj* button = f.bench.GetPlayer().GetMovieAt(0)->GetDisplayList()->FindPlacedByName("BTN_Go");
    ASSERT_NE(button, nullptr);
    button->SetVisible(false);
    EXPECT_EQ(f.bench.DumpStage(), "movie bench_GoPage.mwf\n  1 BTN_Go hidden\n    1 #1\n  2 #1\n");
}

// A wait holds the lines after it until its state runs with the page entered, however many
// frames that takes; their frames count from there. Ending stops the script; a wait never
// met is told as the script's unmet wait.
TEST(MenuTestBench, AWaitHoldsTheStepsAfterItUntilItsStateRunsWithItsPageShown)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    // The pressed button clicks at its movie's next frame: "Two" is waited for before the flow's name.
    ASSERT_TRUE(
        f.bench.SetScriptText("wait One\n0 confirm BTN_Go\nwait Two\nwait Menu\n2 label AFTER\n3 end\n4 label LATE\n"));
    int32_t metAt = -1;
    for (int32_t i = 0; i < 60 && metAt < 0; ++i) {
        const bool ready = FrontEnd::InputScriptPlayer::IsReached("One", nullptr);
        EXPECT_FALSE(ready) << "no flow, nothing reached";
        f.bench.Frame();
        if (!f.bench.GetInputLog().empty()) metAt = f.bench.GetFrameCount() - 1;
    }
    ASSERT_GE(metAt, 3) << "the page enters for three frames before it takes input";
    EXPECT_EQ(f.bench.GetInputLog(), (std::vector<std::string>{"at One", "confirm BTN_Go"}))
        << "the step counted from the wait ran in the frame it was met";
    f.bench.Play(1);
    EXPECT_EQ(f.bench.ReadInt(f.PositionOf("Go"), "Controller/Presses"), 1);
    // The flow leaving One is not settled: the flow's name is met only once Two runs.
    f.bench.RunUntilRunning();
    EXPECT_EQ(f.bench.GetStateName(), "Two");
    f.bench.Play(10);
    EXPECT_EQ(f.bench.GetInputLog(),
              (std::vector<std::string>{"at One", "confirm BTN_Go", "at Two", "at Menu", "label AFTER", "end"}))
        << "a flow's name is waited for as its state's; nothing runs after the end";
    EXPECT_TRUE(f.bench.GetScript().HasEnded());
    EXPECT_EQ(f.bench.GetScript().GetUnmetWait(), nullptr);
}

TEST(MenuTestBench, AWaitIsLookedAtOnlyOnceTheStepsBeforeItRanAndANeverMetOneIsTold)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    ASSERT_EQ(f.bench.GetStateName(), "One");
    const int32_t now = f.bench.GetFrameCount();
    // The state waited for already runs, but the step before the wait comes first.
    ASSERT_TRUE(f.bench.SetScriptText(std::to_string(now + 5) + " event BTN_Go:STAY\nwait One\n0 label PROCEED\n"
                                      "wait Nowhere\n0 label NEVER\n"));
    f.bench.Play(5);
    EXPECT_TRUE(f.bench.GetInputLog().empty()) << "nothing before the first step's frame";
    f.bench.Play(1);
    EXPECT_EQ(f.bench.GetInputLog(), std::vector<std::string>{"event STAY"});
    f.bench.Play(1);
    EXPECT_EQ(f.bench.GetInputLog(), (std::vector<std::string>{"event STAY", "at One", "label PROCEED"}));
    f.bench.Play(200);
    EXPECT_EQ(f.bench.GetStateName(), "Two");
    EXPECT_EQ(f.bench.GetInputLog().size(), 3u) << "the lines after a wait never met do not run";
    const FrontEnd::InputScriptStep* unmet = f.bench.GetScript().GetUnmetWait();
    ASSERT_NE(unmet, nullptr);
    EXPECT_EQ(unmet->target, "Nowhere");
    EXPECT_EQ(unmet->line, 4);
    EXPECT_FALSE(f.bench.GetScript().HasEnded());
}

// A wait with a frame is looked at from that frame on, however long its state has run,
// and never before the frame after the steps before it ran.
TEST(MenuTestBench, AWaitWithAFrameIsNotMetBeforeThatFrame)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    f.bench.RunUntilRunning();
    ASSERT_EQ(f.bench.GetStateName(), "One");
    ASSERT_TRUE(f.bench.SetScriptText("wait One\n0 label A\n30 wait One\n0 label B\n2 event BTN_Go:STAY\n"
                                      "1 wait One\n0 label C\n"));
    std::vector<int32_t> frames; // the frame of each line logged, from the first
    for (int32_t i = 0; i < 80; ++i) {
        f.bench.Frame();
        while (frames.size() < f.bench.GetInputLog().size()) frames.push_back(f.bench.GetFrameCount());
    }
    ASSERT_EQ(f.bench.GetInputLog(), (std::vector<std::string>{"at One", "label A", "at One", "label B", "event STAY",
                                                               "at One", "label C"}));
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2] - frames[0], 30) << "the state ran all along: met at the wait's own frame, not before";
    EXPECT_EQ(frames[3], frames[2]);
    EXPECT_EQ(frames[4] - frames[2], 2);
    EXPECT_EQ(frames[5] - frames[4], 1) << "a frame before the steps before it: looked at once they ran";
    EXPECT_EQ(f.bench.GetStateName(), "One");
}

// A "maybe:" wait is met when its state runs, its lines played; when the next wait is met
// first it is passed over with its lines, and nothing tells of it.
TEST(MenuTestBench, AMaybeWaitRunsItsLinesWhenReachedAndIsPassedOverWhenTheNextWaitComesFirst)
{
    Fixture f;
    ASSERT_TRUE(f.bench.Start("Menu"));
    ASSERT_TRUE(f.bench.SetScriptText("wait maybe:Nowhere\n0 label NEVER\nwait One\n0 confirm BTN_Go\n"
                                      "wait maybe:Two\n1 label SEEN\nwait Two\n3 end\n"));
    f.bench.RunUntilRunning();
    f.bench.Play(60);
    EXPECT_EQ(f.bench.GetStateName(), "Two");
    EXPECT_EQ(f.bench.GetInputLog(),
              (std::vector<std::string>{"at One", "confirm BTN_Go", "at Two", "label SEEN", "at Two", "end"}));
    EXPECT_TRUE(f.bench.GetScript().HasEnded());

    // A "maybe:" wait whose state never comes and no plain wait after it: it is waited for.
    Fixture g;
    ASSERT_TRUE(g.bench.Start("Menu"));
    ASSERT_TRUE(g.bench.SetScriptText("wait maybe:Nowhere\n0 label NEVER\n"));
    g.bench.Play(60);
    EXPECT_TRUE(g.bench.GetInputLog().empty());
    ASSERT_NE(g.bench.GetScript().GetUnmetWait(), nullptr);
    EXPECT_EQ(g.bench.GetScript().GetUnmetWait()->target, "maybe:Nowhere");
}
