// Damaged page, movie and flow files a modder might ship: each is refused or mended with a
// report naming the file and the reason, within a second and 100 MB, and the menu goes on
// to its next page.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "fsm/LayerManager.h"
#include "game/menu/testing/MenuTestBench.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/widget/PageFactory.h"
#include "platform/engine/ProcessQueries.h"

namespace DamagedMenuFilesTest {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr auto Prop = &FrontEnd::MenuTestBench::Prop;

std::vector<std::string> g_sent;

void Receive(const char* source, const std::string& text) { g_sent.push_back(std::string(source) + ": " + text); }

// A page movie of a few frames; its entry and exit labels only when asked.
std::vector<uint8_t> Movie(bool entryLabel, bool exitLabel)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::Place object;
    object.character = 1;
    object.name = "MOV_shape";
    w.PlaceObject2(object);
    w.ShowFrame();
    if (entryLabel) w.FrameLabel("FRM_NAV_EN");
    // The page rests here, as a page waiting for input does.
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    if (exitLabel) {
        w.FrameLabel("FRM_NAV_EXIT");
        w.DoAction(MovieActions().Play());
    }
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

std::string View(const char* name, const std::string& movie, const std::string& inside = "")
{
    return std::string("<View Type=\"View\" Name=\"") + name + "\">" + Prop("FlashFile", movie) + inside + "</View>";
}

// A flow that opens the page "Damaged" in "First" and goes to the page "Good" in "Next" on
// "NEXT", with `extra` inside the first state.
std::string Flow(const std::string& extra = "")
{
    return "<F><FSM Type=\"MenuFSM\" Name=\"Menu\">" + Prop("EntryPoint", "First") +
           "<State Type=\"ViewState\" Name=\"First\">" + Prop("View", "Damaged") + Prop("Transition", "NEXT,Next") + extra +
           "</State><State Type=\"ViewState\" Name=\"Next\">" + Prop("View", "Good") + "</State></FSM></F>";
}

struct Case {
    const char* what;
    // Writes the files and loads the pages and the flow: the damaged page "Damaged" (which
    // may stay unread) and the good page "Good".
    std::function<void(FrontEnd::MenuTestBench&)> load;
    const char* report; // a part of the line that must be sent
};

} // namespace DamagedMenuFilesTest

namespace dmf = DamagedMenuFilesTest;

TEST(DamagedMenuFiles, EachIsRefusedOrMendedAndSaidWithinASecondAnd100MBAndTheMenuGoesOn)
{
    const dmf::Case cases[] = {
        {"nested repetition",
         [](FrontEnd::MenuTestBench& bench) {
             const std::string movie = bench.WriteFile("ok.mwf", dmf::Movie(true, true));
             // A thousand copies each of a thousand copies each of a thousand: a billion.
             EXPECT_FALSE(bench.LoadPages("<Pages>" +
                                          dmf::View("Damaged", movie,
                                                    "<Widget Type=\"Widget\" Name=\"A:(1000)\"><Widget Type=\"Widget\" "
                                                    "Name=\"B:(1000)\"><Widget Type=\"Widget\" Name=\"C:(1000)\"/>"
                                                    "</Widget></Widget>") +
                                          "</Pages>"));
             EXPECT_TRUE(bench.LoadPages("<Pages>" + dmf::View("Good", movie) + "</Pages>"));
             EXPECT_TRUE(bench.LoadFlow(dmf::Flow()));
         },
         "Pages.xml: more than 20000 descriptors, copies counted; refused from "},
        {"33 views",
         [](FrontEnd::MenuTestBench& bench) {
             const std::string movie = bench.WriteFile("ok.mwf", dmf::Movie(true, true));
             std::string children;
             for (int i = 0; i < 32; ++i) children += dmf::View(("Child" + std::to_string(i)).c_str(), movie);
             EXPECT_TRUE(bench.LoadPages("<Pages>" + dmf::View("Damaged", movie, children) + dmf::View("Good", movie) +
                                         "</Pages>"));
             EXPECT_TRUE(bench.LoadFlow(dmf::Flow()));
         },
         "layers: page Damaged not shown: 33 views, and a layer follows at most 32"},
        {"no entry label",
         [](FrontEnd::MenuTestBench& bench) {
             const std::string good = bench.WriteFile("ok.mwf", dmf::Movie(true, true));
             const std::string damaged = bench.WriteFile("noentry.mwf", dmf::Movie(false, true));
             EXPECT_TRUE(bench.LoadPages("<Pages>" + dmf::View("Damaged", damaged) + dmf::View("Good", good) + "</Pages>"));
             EXPECT_TRUE(bench.LoadFlow(dmf::Flow()));
         },
         "noentry.mwf: offset "},
        {"no exit label",
         [](FrontEnd::MenuTestBench& bench) {
             const std::string good = bench.WriteFile("ok.mwf", dmf::Movie(true, true));
             const std::string damaged = bench.WriteFile("noexit.mwf", dmf::Movie(true, false));
             EXPECT_TRUE(bench.LoadPages("<Pages>" + dmf::View("Damaged", damaged) + dmf::View("Good", good) + "</Pages>"));
             EXPECT_TRUE(bench.LoadFlow(dmf::Flow()));
         },
         "exit: \"FRM_NAV_EXIT\" is not a label; the exit ends at once"},
        {"unknown state",
         [](FrontEnd::MenuTestBench& bench) {
             const std::string movie = bench.WriteFile("ok.mwf", dmf::Movie(true, true));
             EXPECT_TRUE(bench.LoadPages("<Pages>" + dmf::View("Damaged", movie) + dmf::View("Good", movie) + "</Pages>"));
             bench.LoadFlow(dmf::Flow(dmf::Prop("Transition", "OTHER,Nowhere")));
         },
         "Flow.xml: flow Menu: state First: the transition \"OTHER,Nowhere\" leads to Nowhere, which is no state, exit "
         "or action of the flow"},
    };
    for (const dmf::Case& c : cases) {
        SCOPED_TRACE(c.what);
        dmf::g_sent.clear();
        ReportSink::SetReceiver(&dmf::Receive);
        const size_t memoryBefore = ZUN::PeakResidentBytes();
        // The process's CPU time, which a busy machine does not stretch as it does the wall clock.
        const std::clock_t started = std::clock();
        {
            FrontEnd::MenuTestBench bench(std::string("damaged_") + std::to_string(&c - cases) + "_");
            c.load(bench);
            ASSERT_TRUE(bench.Start("Menu"));
            ASSERT_TRUE(bench.SetScriptText("wait First\n0 label NEXT\nwait Next\n0 end\n"));
            for (int frame = 0; frame < 300 && !bench.GetScript().HasEnded(); ++frame) bench.Frame();
            EXPECT_TRUE(bench.GetScript().HasEnded()) << "the menu goes on to its next page; it stands in "
                                                      << bench.GetStateName();
            EXPECT_EQ(bench.GetStateName(), "Next");
        }
        const double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
        ReportSink::SetReceiver(nullptr);
        // A second of a plain build; the sanitizers' builds run several times slower, so there the bound only catches a file that runs away (a hang, a
        // repetition multiplying without end).
        EXPECT_LT(seconds, dmf::kSanitized ? 10.0 : 1.0);
        EXPECT_LT(ZUN::PeakResidentBytes() - memoryBefore, size_t(100) << 20);
        std::string sent;
        for (const std::string& line : dmf::g_sent) sent += line + "\n";
        EXPECT_NE(sent.find(c.report), std::string::npos) << sent;
    }
}
