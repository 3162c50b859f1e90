// From the start page to a game mode on the bench, with the game's own page controllers
// and views: pad 2 releases start on the start page, takes the first player's slot and
// the flow skips the downloadable-content step to the main menu; the main menu's game-mode
// entry opens the game-mode page, where the championship item fires its label, which the
// flow takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/testing/MenuTestBench.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/widget/View.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Window.h"

namespace StartToGameModeTest {

// A page that shows itself at once and stops, with one named object.
std::vector<uint8_t> PageMovie(const char* objectName)
{
    std::string error;
    std::vector<uint8_t> bytes = FrontEnd::MenuTestBench::PageMovie(objectName, 1, 1, false, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// Points to the bench's own property writer, so the markup built here has the same form as the
// bench's.
constexpr auto Prop = &FrontEnd::MenuTestBench::Prop;

// Builds one view element with its movie and a single button. The callers give the button the name
// of the object inside that movie. The type, name and button go into the markup as they stand, so
// they must hold no quote or angle bracket.
std::string Page(const char* type, const char* name, const std::string& movie, const char* button)
{
    return std::string("<View Type=\"") + type + "\" Name=\"" + name + "\">" + Prop("FlashFile", movie) +
           "<Widget Type=\"Button\" Name=\"" + button + "\"/></View>";
}

// The transitions are ready-made markup, put in after the view and the controller. A transition's
// value is an event and a target state with a comma between: "GAME_MODE,GameMode" takes the flow
// to the state GameMode when GAME_MODE is fired.
std::string State(const char* name, const char* view, const char* controller, const std::string& transitions)
{
    return std::string("<State Type=\"ViewState\" Name=\"") + name + "\">" + Prop("View", view) +
           Prop("Controller", controller) + transitions + "</State>";
}

// Tries positions 0 to 9 and passes over the empty ones, so a test need not know where the bench
// puts a page. A page further up counts as not found, which gives -1.
int32_t PositionOf(const FrontEnd::MenuTestBench& bench, const char* page)
{
    for (int32_t p = 0; p < 10; ++p)
        if (bench.PageAt(p) && bench.PageAt(p)->GetName() == page) return p;
    return -1;
}

} // namespace StartToGameModeTest

namespace stg = StartToGameModeTest;

TEST(StartToGameMode, Pad2PressesStartThenTheChampionshipIsChosen)
{
    // Not handed to the bench, yet the pad chosen on the start page is read back from it, so it
    // must exist before the page runs. Declared ahead of the bench, it is also destroyed after it.
    CXR_ProfileMng profiles;
    FrontEnd::MenuTestBench bench("start_");
    ZUN::CInputManager& input = bench.GetInput();
    // The three maps are given for pad 0 and for pad 2 alike, because the first slot of each is
    // expected to move to pad 2 once that pad releases start.
    ASSERT_TRUE(bench.LoadActionMaps("map PLIX_MENU_SCRIPT pad 0\nOK button A\nmap PLIX_MENU_SCRIPT pad 2\nOK button A\n"
                                     "map GameActionMap pad 0\nGO button A\nmap GameActionMap pad 2\nGO button A\n"
                                     "map OrbitScript pad 0\nGO button A\nmap OrbitScript pad 2\nGO button A\n"));
    const std::string start = bench.WriteFile("start_page.mwf", stg::PageMovie("BTN_start"));
    const std::string menu = bench.WriteFile("main_menu.mwf", stg::PageMovie("BTN_mode"));
    const std::string modes = bench.WriteFile("game_mode_sel.mwf", stg::PageMovie("MOV_box"));
    ASSERT_TRUE(bench.LoadPages("<Pages>" + stg::Page("StartPageView", "Start", start, "BTN_start") +
                                stg::Page("View", "Main", menu, "BTN_mode") + stg::Page("View", "GameMode", modes, "MOV_box") +
                                "</Pages>"));
    // Champ has neither view nor controller: it is just a place to arrive at, so the test needs no
    // fourth page.
    ASSERT_TRUE(bench.LoadFlow("<F><FSM Type=\"MenuFSM\" Name=\"Menu\">" + stg::Prop("EntryPoint", "Start") +
                               stg::State("Start", "Start", "StartPageController", stg::Prop("Transition", "SKIP_DLC,Main")) +
                               stg::State("Main", "Main", "MainMenuController", stg::Prop("Transition", "GAME_MODE,GameMode")) +
                               stg::State("GameMode", "GameMode", "GameModeSelectionController",
                                     stg::Prop("Transition", "CHAMP_SELECTED,Champ")) +
                               "<State Type=\"DefaultState\" Name=\"Champ\"/></FSM></F>"))
        << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    ASSERT_TRUE(bench.Start("Menu"));
    // Run after each step that can change the state and before the state's name is read.
    bench.RunUntilRunning();
    ASSERT_EQ(bench.GetStateName(), "Start");
    const int32_t at = stg::PositionOf(bench, "Start");
    ASSERT_GE(at, 0);
    // Pad 2 lets go of start: the page goes no further with it.
    SInputMessage release;
    release.pad = 2;
    release.code = CXR_ZInputMng::kButtonStart;
    release.state = CXR_ZInputMng::kRelease;
    // False here, while the other test's release on a page without "BTN_start" gives true: the
    // result tells the two paths apart.
    EXPECT_FALSE(bench.PageAt(at)->OnInputRelease(release));
    for (const char* map : {"PLIX_MENU_SCRIPT", "GameActionMap", "OrbitScript"}) {
        SCOPED_TRACE(map);
        // The slot is the first player's, 0, and its source is the pad's number, 2.
        EXPECT_EQ(input.GetSlotSource(map, 0), 2);
    }
    // Read before the flow runs on, while the choice is still pending.
    EXPECT_EQ(profiles.GetPendingController(), 2) << "committed only under the main menu";
    bench.RunUntilRunning();
    // The test sent no SKIP_DLC itself. It is the start state's one transition, so arriving here
    // shows that the release of start led to it.
    ASSERT_EQ(bench.GetStateName(), "Main");
    // The main menu's game-mode entry.
    bench.SetScript({{bench.GetFrameCount(), FrontEnd::MenuTestBench::kLabel, "GAME_MODE"}});
    // The script entry bears the present frame count, so this single frame is the one that is due
    // to deliver the label.
    bench.Play(1);
    bench.RunUntilRunning();
    ASSERT_EQ(bench.GetStateName(), "GameMode");
    ViewController* controller = bench.ControllerAt(stg::PositionOf(bench, "GameMode"));
    ASSERT_NE(controller, nullptr);
    // No frame is run between the event and the two reads, so the controller has to write both
    // values while it handles the event.
    controller->SendEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), ZUN::CObjectId());
    EXPECT_EQ(bench.ReadInt(stg::PositionOf(bench, "GameMode"), "Controller/CurrentMode"), 2);
    EXPECT_EQ(bench.ReadInt(stg::PositionOf(bench, "GameMode"), "Controller/DrawingFace"), 1);
    // CHAMP_SELECTED is the one transition out of GameMode, so the controller must turn the item's
    // text into that label for the flow to move.
    controller->SendEvent("MenuBarItemSelected", ZUN::GVariant::FromText("CHAMPIONSHIP"), ZUN::CObjectId());
    bench.RunUntilRunning();
    EXPECT_EQ(bench.GetStateName(), "Champ");
    const auto& events = bench.GetFlowEvents();
    // The state's name alone does not tell where Champ was entered from; the flow's record names
    // both ends.
    EXPECT_NE(std::find(events.begin(), events.end(), "changed GameMode>Champ"), events.end());
}

TEST(StartToGameMode, AConfirmWithoutAStartButtonGoesToTheBaseAndBackAsksToQuit)
{
    CXR_ProfileMng profiles;
    FrontEnd::MenuTestBench bench("nostart_");
    const std::string start = bench.WriteFile("start_page.mwf", stg::PageMovie("BTN_other"));
    ASSERT_TRUE(bench.LoadPages("<Pages>" + stg::Page("StartPageView", "Start", start, "BTN_other") + "</Pages>"));
    // Main is here although the test must not reach it: were SKIP_DLC fired, the flow would have
    // somewhere to go and the check of the state's name would fail.
    ASSERT_TRUE(bench.LoadFlow("<F><FSM Type=\"MenuFSM\" Name=\"Menu\">" + stg::Prop("EntryPoint", "Start") +
                               stg::State("Start", "Start", "StartPageController", stg::Prop("Transition", "SKIP_DLC,Main")) +
                               "<State Type=\"DefaultState\" Name=\"Main\"/></FSM></F>"));
    ASSERT_TRUE(bench.Start("Menu"));
    bench.RunUntilRunning();
    Widgets::View* page = bench.PageAt(stg::PositionOf(bench, "Start"));
    ASSERT_NE(page, nullptr);
    SInputMessage release;
    release.pad = 1;
    release.code = CXR_ZInputMng::kButtonOk;
    release.state = CXR_ZInputMng::kRelease;
    EXPECT_TRUE(page->OnInputRelease(release)) << "the base handling decides";
    bench.RunUntilRunning();
    EXPECT_EQ(bench.GetStateName(), "Start");
    // The confirm was pad 1's, and it must not have been taken as the first player's choice.
    EXPECT_EQ(profiles.GetPendingController(), CXR_ProfileMng::kNoController);
    ZUN::CWindow window(640, 480);
    FrontEnd::SetGameWindow(&window);
    // The same message goes in again with just its button changed, so it is still a release from
    // pad 1.
    release.code = CXR_ZInputMng::kButtonBack;
    page->OnInputRelease(release);
    // The window is a local object, so the pointer to it is taken back before the test returns.
    // The count of posted messages is then read from the window itself.
    FrontEnd::SetGameWindow(nullptr);
    EXPECT_EQ(window.GetPostedCount(ZUN::WM_CLOSE), 1u);
}
