// The legal notices of the shipped start-up flow on the menu bench: its "Legals" state with
// the sample's own page description stays on its page whatever the pads press, for more than
// five seconds of the game's clock from its entry, and then goes on to the intro by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "fsm/MenuFSM.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "game/flow/states/LegalsViewState.h"
#include "game/flow/tests/SteppedClocks.h"
#include "game/menu/testing/MenuTestBench.h"
#include "libs/widget/View.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/FilePaths.h"

namespace LegalScreenTest {

std::string ReadSample(const char* path)
{
    std::ifstream file(std::string(QEL_SAMPLE_FILES) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The bench's files lie in the test's own folder, outside any installation: the whole disk
// is the root while the test runs.
struct WholeDiskRoot {
    std::string saved = ZUN::GetInstallRoot();
    WholeDiskRoot() { ZUN::SetInstallRoot("/"); }
    ~WholeDiskRoot() { ZUN::SetInstallRoot(saved.c_str()); }
};

} // namespace LegalScreenTest

namespace lst = LegalScreenTest;

TEST(LegalScreen, TheShippedNoticesStayMoreThanFiveSecondsWhateverThePadsPressThenGoOn)
{
    FlowTest::SteppedClocks clocks;
    lst::WholeDiskRoot root;
    FrontEnd::MenuTestBench bench("legals_");
    GameFlow::RegisterStateCreators(bench.GetFlows());
    std::string error;
    ASSERT_TRUE(bench.LoadActionMaps(lst::ReadSample("Data/JoyMenuScript.tml"), &error)) << error;
    // The sample's description of the page, on a bench movie of its title.
    const std::string pages = lst::ReadSample("Data/UI/FrontEnd.xml");
    const size_t begin = pages.find("<View Type=\"View\" Name=\"LegalsView\">");
    ASSERT_NE(begin, std::string::npos) << "the sample describes the legal notices' page";
    std::string page = pages.substr(begin, pages.find("</View>", begin) + 7 - begin);
    const std::string shipped = "Menu\\legals.mwf";
    ASSERT_NE(page.find(shipped), std::string::npos) << page;
    page.replace(page.find(shipped), shipped.size(),
                 bench.WriteFile("legals.mwf", FrontEnd::MenuTestBench::PageMovie("TXT_title", 3, 2)));
    ASSERT_TRUE(bench.LoadPages("<Pages>" + page + "</Pages>"))
        << (bench.GetPageReports().empty() ? page : bench.GetPageReports().front());
    ASSERT_TRUE(bench.LoadFlow(lst::ReadSample("Data/FSM/InitFlow.xml")))
        << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    // Every menu button of the first pad, and the keyboard's confirm and back, while the
    // notices are up.
    ASSERT_TRUE(bench.SetScriptText("wait Legals\n10 pad 0:ok\n20 pad 0:start\n30 pad 0:back\n40 pad 0:select\n"
                                    "50 key RETURN:down\n52 key RETURN:up\n60 key ESCAPE:down\n62 key ESCAPE:up\n"));
    // The flow from its entry: the boot steps and the loading step's second, then the notices.
    ASSERT_TRUE(bench.Start("InitFlow"));
    int frame = 0;
    for (; frame < 100 && bench.GetStateName() != "Legals"; ++frame) {
        clocks.Step();
        bench.Frame();
    }
    ASSERT_EQ(bench.GetStateName(), "Legals");
    const auto* legals = dynamic_cast<const LegalsViewState*>(bench.GetFlow()->FindState("Legals"));
    ASSERT_NE(legals, nullptr);
    const uint32_t entered = legals->GetStartTick();
    EXPECT_NE(entered, 0u);
    bench.RunUntilRunning();
    ASSERT_NE(bench.PageAt(0), nullptr);
    EXPECT_EQ(bench.PageAt(0)->GetName(), "LegalsView");
    ASSERT_NE(bench.ControllerAt(0), nullptr);
    EXPECT_EQ(bench.ControllerAt(0)->GetTypeDescriptor(), &ViewController::kType) << "the generic page controller";
    // 40 ms a frame: 5000 ms after the entry the notices are still up, 5040 ms after it they
    // fire their way on, once.
    for (; frame < 400 && !legals->HasFired(); ++frame) {
        clocks.Step();
        bench.Frame();
        if (!legals->HasFired()) EXPECT_EQ(bench.GetStateName(), "Legals") << (FlowTest::g_tick - entered) << " ms";
    }
    EXPECT_EQ(FlowTest::g_tick - entered, 5040u);
    EXPECT_EQ(bench.GetInputLog(),
              (std::vector<std::string>{"at Legals", "pad 0:ok", "pad 0:start", "pad 0:back", "pad 0:select",
                                        "key RETURN:down", "key RETURN:up", "key ESCAPE:down", "key ESCAPE:up"}))
        << "the presses were all played while the notices were up";
    bench.Play(20);
    const std::vector<std::string>& events = bench.GetFlowEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "changed Legals>Intro"), events.end());
    EXPECT_TRUE(bench.PageAt(0) == nullptr || bench.PageAt(0)->GetName() != "LegalsView")
        << "the notices' page is closed once they are left";
}
