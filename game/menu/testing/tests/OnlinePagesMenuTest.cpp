// The online pages' controllers as the menu makes them from a flow file: the match search
// page opened by its controller's class name shows the content list under both its names,
// and the rally standings page browses its stages from the page's own events.
#include "game/menu/testing/MenuTestBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/controllers/OL_BaseMatchParamsController.h"
#include "game/online/controllers/OL_RallyStandingsController.h"
#include "libs/widget/View.h"

namespace {

// A page with one button, entering for three frames and then shown.
std::vector<uint8_t> PageMovie()
{
    std::string error;
    std::vector<uint8_t> bytes = FrontEnd::MenuTestBench::PageMovie("BTN_Next", 3, 2, false, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

constexpr auto Prop = &FrontEnd::MenuTestBench::Prop;

struct OnlineMenu {
    FrontEnd::MenuTestBench bench{"olpages_"};
    OnlineMenu()
    {
        const std::string movie = bench.WriteFile("OnlinePage.mwf", PageMovie());
        const std::string page = Prop("FlashFile", movie) + "<Widget Type=\"Button\" Name=\"BTN_Next\">" +
                                 Prop("Response", "SELECT_STAGE_RIGHT") + "</Widget>";
        EXPECT_TRUE(bench.LoadPages("<Pages><View Type=\"View\" Name=\"Search\">" + page +
                                    "</View><View Type=\"View\" Name=\"Standings\">" + page + "</View></Pages>"));
        EXPECT_TRUE(bench.LoadFlow(
            "<F><FSM Type=\"MenuFSM\" Name=\"Online\">" + Prop("EntryPoint", "Search") +
            "<State Type=\"ViewState\" Name=\"Search\">" + Prop("View", "Search") +
            Prop("Controller", "OL_SearchMatchController") + Prop("Transition", "PROCEED,Standings") +
            "</State><State Type=\"ViewState\" Name=\"Standings\">" + Prop("View", "Standings") +
            Prop("Controller", "OL_RallyStandingsController") + "</State></FSM></F>"))
            << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    }
    int32_t PositionOf(const char* name) const
    {
        for (int32_t p = 0; p < 10; ++p)
            if (bench.PageAt(p) && bench.PageAt(p)->GetName() == name) return p;
        return -1;
    }
};

} // namespace

TEST(OnlinePagesMenu, TheSearchPageShowsTheContentListUnderBothNamesAndTheStandingsBrowseByThePagesEvents)
{
    OnlineMenu menu;
    ASSERT_TRUE(menu.bench.Start("Online"));
    menu.bench.RunUntilRunning();
    ASSERT_EQ(menu.bench.GetStateName(), "Search");
    const int32_t search = menu.PositionOf("Search");
    ASSERT_GE(search, 0);
    auto* params = dynamic_cast<OL_BaseMatchParamsController*>(menu.bench.ControllerAt(search));
    ASSERT_NE(params, nullptr) << "made by its class name";
    // The page filled its lists when it opened: a search asks for no content packs, so its
    // yes/no list stays empty. The one list is read under both names.
    ASSERT_EQ(params->GetDLCYesNoOptions().Option.Count(), 0u) << "a search asks for no content packs";
    ASSERT_GT(params->GetPolicyOptions().Option.Count(), 0u) << "the lists were filled";
    params->GetDLCYesNoOptions().Option.PushBack(DataView::Option());
    params->GetDLCYesNoOptions().Option[0].SortIndex = 7;
    EXPECT_EQ(menu.bench.ReadInt(search, "Controller/DLCYesNoOptions/Option/SortIndex"), 7);
    EXPECT_EQ(menu.bench.ReadInt(search, "Controller/DLCCheckOptions/Option/SortIndex"), 7);

    const int32_t now = menu.bench.GetFrameCount();
    menu.bench.SetScript({{now, FrontEnd::MenuTestBench::kLabel, "PROCEED"}});
    menu.bench.Play(1);
    menu.bench.RunUntilRunning();
    ASSERT_EQ(menu.bench.GetStateName(), "Standings");
    const int32_t at = menu.PositionOf("Standings");
    ASSERT_GE(at, 0);
    auto* standings = dynamic_cast<OL_RallyStandingsController*>(menu.bench.ControllerAt(at));
    ASSERT_NE(standings, nullptr);
    standings->GetStandings().StagesCount = 2;
    const int32_t later = menu.bench.GetFrameCount();
    menu.bench.SetScript({{later, FrontEnd::MenuTestBench::kConfirm, "BTN_Next"},
                          {later + 1, FrontEnd::MenuTestBench::kPageEvent, "BTN_Next:SELECT_STAGE_RIGHT"}});
    menu.bench.Play(1);
    EXPECT_EQ(menu.bench.ReadInt(at, "Controller/Standings/SelectedStage"), 1) << "the button's event moved it";
    menu.bench.Play(1);
    EXPECT_EQ(menu.bench.ReadInt(at, "Controller/Standings/SelectedStage"), 1) << "the last stage stays";
    EXPECT_EQ(standings->GetRefreshCount(), 1);
}
