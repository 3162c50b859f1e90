// The sample installation's main menu on the bench, with its own page descriptors, flow and
// movies: the menu bar focuses its first item when the page shows, and pad 0's ok on it
// opens the game-mode page through the item's response; the selection is kept for the
// return to the main menu. The nav bar shows the state's button list over each page without
// taking the pads' input, and stays from one page to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/testing/tests/SampleMenuFiles.h"
#include "libs/db/Database.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Button.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/StaticMenuBar.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

using SampleMenuFiles::SampleText;

// The sample's page descriptors with each movie built from its source into the bench's
// folder, the descriptors naming it there; the sample's menu action map on the bench's devices.
bool SamplePages(FrontEnd::MenuTestBench& bench, std::string* pages)
{
    std::string error;
    if (!bench.LoadActionMaps(SampleText("Data/JoyMenuScript.tml"), &error)) {
        ADD_FAILURE() << "Data/JoyMenuScript.tml: " << error;
        return false;
    }
    *pages = SampleText("Data/UI/FrontEnd.xml");
    return SampleMenuFiles::BuildMovies(bench, *pages, {"start_page", "main_menu", "game_mode_sel", "nav_bar"});
}

// The sample's main menu flow as the bench runs it: the bench has no save system, whose
// state loads the progression first in the game, so the flow enters on its main page.
std::string MainMenuFlow()
{
    std::string flow = SampleText("Data/FSM/MainMenu.xml");
    const std::string entry = "<Property Name=\"EntryPoint\" Value=\"LoadProgression\"/>";
    const size_t at = flow.find(entry);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the main menu flow no longer enters on its progression's load";
        return flow;
    }
    return flow.replace(at, entry.size(), "<Property Name=\"EntryPoint\" Value=\"Main\"/>");
}

int32_t PositionOf(const FrontEnd::MenuTestBench& bench, const char* page)
{
    for (int32_t p = 0; p < 10; ++p)
        if (bench.PageAt(p) && bench.PageAt(p)->GetName() == page) return p;
    return -1;
}

} // namespace

TEST(SampleMainMenu, PadZerosOkOnTheMenuBarsFocusedItemOpensTheGameModePage)
{
    FrontEnd::MenuTestBench bench("sample_menu_");
    std::string pages;
    ASSERT_TRUE(SamplePages(bench, &pages));
    ASSERT_TRUE(bench.LoadPages(pages)) << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    ASSERT_TRUE(bench.LoadFlow(MainMenuFlow()));
    ASSERT_TRUE(bench.Start("MainMenu"));
    bench.RunUntilRunning();
    ASSERT_EQ(bench.GetStateName(), "Main");
    const int32_t at = PositionOf(bench, "MainMenu");
    ASSERT_GE(at, 0);
    Widgets::View* menu = bench.PageAt(at);
    auto* bar = dynamic_cast<Widgets::StaticMenuBar*>(menu->FindPlugin("MenuBar"));
    ASSERT_NE(bar, nullptr) << "the main menu carries its menu bar";
    // The game modes first, the options second, the academy third, the extras fourth, the
    // career fifth, the online pages sixth, the picture gallery seventh, the party modes
    // eighth, the quit ninth: the first item is focused.
    ASSERT_EQ(bar->GetItemCount(), 9u);
    for (size_t i = 0; i < 9; ++i) ASSERT_NE(bar->GetItem(i), nullptr) << i;
    EXPECT_STREQ(bar->GetItem(0)->GetResponse(), "GAME_MODE");
    EXPECT_STREQ(bar->GetItem(1)->GetResponse(), "OPTIONS");
    EXPECT_STREQ(bar->GetItem(2)->GetResponse(), "ACADEMY");
    EXPECT_STREQ(bar->GetItem(3)->GetResponse(), "EXTRAS");
    EXPECT_STREQ(bar->GetItem(4)->GetResponse(), "CAREER");
    EXPECT_STREQ(bar->GetItem(5)->GetResponse(), "ONLINE");
    EXPECT_STREQ(bar->GetItem(6)->GetResponse(), "GALLERY");
    EXPECT_STREQ(bar->GetItem(7)->GetResponse(), "PARTY");
    EXPECT_STREQ(bar->GetItem(8)->GetResponse(), "QUIT");
    EXPECT_EQ(menu->GetMovie()->GetNavigationMng()->GetFocusObject(), bar->GetItem(0)->GetObject())
        << "the bar's focused button holds the navigation";
    EXPECT_EQ(bar->GetSelectedIndex(), 0);

    ASSERT_TRUE(bench.SetScriptText(std::to_string(bench.GetFrameCount()) + " pad 0:ok\n"));
    bench.Play(1);
    bench.Play(30);
    bench.RunUntilRunning();
    EXPECT_EQ(bench.GetStateName(), "GameMode");
    EXPECT_EQ(bench.GetInputLog(), std::vector<std::string>{"pad 0:ok"});
    const auto& events = bench.GetFlowEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "changed Main>GameMode"), events.end());
}

TEST(SampleMainMenu, WithTheNavigationOffOkPressesNothingAndTheMenuStays)
{
    FrontEnd::MenuTestBench bench("sample_navoff_");
    std::string pages;
    ASSERT_TRUE(SamplePages(bench, &pages));
    ASSERT_TRUE(bench.LoadPages(pages));
    ASSERT_TRUE(bench.LoadFlow(MainMenuFlow()));
    ASSERT_TRUE(bench.Start("MainMenu"));
    bench.RunUntilRunning();
    Widgets::View* menu = bench.PageAt(PositionOf(bench, "MainMenu"));
    ASSERT_NE(menu, nullptr);
    menu->GetMovie()->GetNavigationMng()->SetEnabled(false);
    ASSERT_TRUE(bench.SetScriptText(std::to_string(bench.GetFrameCount()) + " pad 0:ok\n"));
    bench.Play(10);
    EXPECT_EQ(bench.GetStateName(), "Main");
    EXPECT_EQ(bench.GetInputLog(), std::vector<std::string>{"pad 0:ok"});
}

namespace {

// The sample's button lists in the game database while it lives (read from the sample
// installation, the bench's own installation kept for its pages).
struct SampleButtonLists {
    SampleButtonLists()
    {
        const std::string root = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::CreateDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        loaded = db && db->LoadList(db->m_ButtonListGroup, "DB_ButtonList.xml");
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(root.c_str());
    }
    ~SampleButtonLists() { DB::DestroyDatabase(); }
    bool loaded = false;
};

} // namespace

TEST(SampleMainMenu, TheNavBarShowsTheMainListsButtonsUnderEachPageWithoutTakingTheFocus)
{
    FrontEnd::MenuTestBench bench("sample_navbar_");
    std::string pages;
    ASSERT_TRUE(SamplePages(bench, &pages));
    ASSERT_TRUE(bench.LoadPages(pages));
    ASSERT_TRUE(bench.LoadFlow(MainMenuFlow()));
    SampleButtonLists lists;
    ASSERT_TRUE(lists.loaded);
    ASSERT_TRUE(bench.Start("MainMenu"));
    bench.RunUntilRunning();
    ASSERT_EQ(bench.GetStateName(), "Main");
    const int32_t at = PositionOf(bench, "NavBar");
    ASSERT_GT(at, PositionOf(bench, "MainMenu")) << "the bar's layer is over its page's";
    Widgets::View* navBar = bench.PageAt(at);
    Widgets::Plugin* bar = navBar->FindPlugin("NavBar");
    ASSERT_NE(bar, nullptr);
    // "NavBarMain": confirm and back shown, extra 2 hidden.
    const struct {
        const char* button;
        bool visible;
    } buttons[] = {{"PCBTN_confirm", true}, {"PCBTN_back", true}, {"PCBTN_extra2", false}};
    for (const auto& b : buttons) {
        Widgets::Widget* button = bar->FindChildByName(b.button);
        ASSERT_NE(button, nullptr) << b.button;
        EXPECT_TRUE(button->IsBound()) << b.button << " is in the sample's movie";
        EXPECT_EQ(button->IsVisible(), b.visible) << b.button;
    }
    // Pad input goes to the main menu under the bar, which opens the game modes; the bar
    // stays up, the same page.
    ASSERT_TRUE(bench.SetScriptText(std::to_string(bench.GetFrameCount()) + " pad 0:ok\n"));
    bench.Play(31);
    bench.RunUntilRunning();
    EXPECT_EQ(bench.GetStateName(), "GameMode");
    EXPECT_EQ(bench.GetInputLog(), std::vector<std::string>{"pad 0:ok"});
    EXPECT_EQ(bench.PageAt(at), navBar) << "kept for the next page";
    EXPECT_GE(PositionOf(bench, "GameMode"), 0);
}
