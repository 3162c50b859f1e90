// The sample's wheel options page on the bench, with its own descriptor, movie and the main
// menu's flow: the curve's drawer binds the movie's "IMG_controller" and draws the focused
// setting's curve; the sliders show the page data.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/menu/controllers/WheelOptionsController.h"
#include "game/dataviews/PTK_ModelFactory.h"
#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/views/GraphDrawer.h"
#include "game/menu/views/WheelOptionsView.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/widget/IModelFactory.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Button.h"
#include "libs/widget/Switch.h"

namespace SampleWheelOptionsTest {

std::string SampleText(const std::string& relative)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The descriptors' movie names point at the movies built into the bench's folder.
bool BuildMovies(FrontEnd::MenuTestBench& bench, std::string& pages, std::initializer_list<const char*> movies)
{
    for (const char* movie : movies) {
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string source = std::string(QEL_SAMPLE_FILES) + "/Menu/" + movie + ".mwf.xml";
        if (!MovieXmlSource::BuildFile(source.c_str(), &bytes, &error)) {
            ADD_FAILURE() << source << ": " << error;
            return false;
        }
        const std::string path = bench.WriteFile(std::string(movie) + ".mwf", bytes);
        const std::string named = std::string("Menu\\") + movie + ".mwf";
        const size_t at = pages.find(named);
        if (at == std::string::npos) {
            ADD_FAILURE() << named << " is not in the pages";
            return false;
        }
        pages.replace(at, named.size(), path);
    }
    return true;
}

// The menus' list models, as the game director publishes them, while it lives.
struct PublishedModels {
    PublishedModels() { SetModelFactory(PTK_ModelFactory::GetInstance()); }
    ~PublishedModels() { SetModelFactory(nullptr); }
};

int32_t PositionOf(const FrontEnd::MenuTestBench& bench, const char* page)
{
    for (int32_t p = 0; p < 10; ++p)
        if (bench.PageAt(p) && bench.PageAt(p)->GetName() == page) return p;
    return -1;
}

} // namespace SampleWheelOptionsTest

namespace swo = SampleWheelOptionsTest;

TEST(SampleWheelOptions, TheFocusedSettingsCurveIsDrawnOnTheMoviesGraph)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_wheel_");
    std::string error;
    ASSERT_TRUE(bench.LoadActionMaps(swo::SampleText("Data/JoyMenuScript.tml"), &error)) << error;
    std::string frontEnd = swo::SampleText("Data/UI/FrontEnd.xml");
    std::string options = swo::SampleText("Data/UI/OptionsPages.xml");
    ASSERT_TRUE(swo::BuildMovies(bench, frontEnd, {"nav_bar"}));
    ASSERT_TRUE(swo::BuildMovies(bench, options, {"wheel_options"}));
    ASSERT_TRUE(bench.LoadPages(frontEnd));
    ASSERT_TRUE(bench.LoadPages(options)) << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    // The main menu's flow entered on the wheel page (the bench has no save system, whose
    // state loads the progression first in the game).
    std::string flow = swo::SampleText("Data/FSM/MainMenu.xml");
    const std::string entry = "<Property Name=\"EntryPoint\" Value=\"LoadProgression\"/>";
    const size_t where = flow.find(entry);
    ASSERT_NE(where, std::string::npos);
    flow.replace(where, entry.size(), "<Property Name=\"EntryPoint\" Value=\"WheelOptions\"/>");
    ASSERT_TRUE(bench.LoadFlow(flow));
    ASSERT_TRUE(bench.Start("MainMenu"));
    bench.RunUntilRunning();
    ASSERT_EQ(bench.GetStateName(), "WheelOptions");
    const int32_t at = swo::PositionOf(bench, "WheelOptions");
    ASSERT_GE(at, 0);
    auto* page = dynamic_cast<WheelOptionsView*>(bench.PageAt(at));
    ASSERT_NE(page, nullptr) << "the page is the wheel's view, made by its class name";
    auto* controller = dynamic_cast<WheelOptionsController*>(bench.ControllerAt(at));
    ASSERT_NE(controller, nullptr);

    // The bench's owner has no options: zeros, and the steering's straight curve.
    bench.Play(30);
    const GraphDrawer* graph = page->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->IsBound()) << "bound to the movie's IMG_controller";
    EXPECT_TRUE(graph->IsInitialised()) << "updated with the movie";
    EXPECT_EQ(graph->GetCurve().count, size_t(WheelOptionsController::kSteeringSamples));
    EXPECT_FLOAT_EQ(graph->GetSamples().front(), 0.0f);
    EXPECT_FLOAT_EQ(graph->GetSamples().back(), 1.0f);

    // The sliders show the page data in steps of two: zeros here.
    for (const char* name : {"SteeringDeadzone", "SteeringLinearity", "AccDeadzone", "AccSensitivity", "BrakeDeadzone",
                             "BrakeSensitivity"}) {
        auto* slider = dynamic_cast<Widgets::Switch*>(page->FindPlugin(name));
        ASSERT_NE(slider, nullptr) << name;
        EXPECT_EQ(slider->GetValue(), 0) << name;
    }
    // A pedal's setting focused: its 128 points reach the drawing.
    controller->HandleEvent("CURRENT_COMPONENT_CHANGED", ZUN::GVariant::FromInt(WheelOptionsController::kAccDeadzone));
    bench.Play(2);
    EXPECT_EQ(graph->GetCurve().count, size_t(WheelOptionsController::kPedalSamples));
}

TEST(SampleWheelOptions, TheSlidersTakeNoFocusDuringTheTestAndTheFocusedOneGetsItBack)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_wheel_test_");
    std::string error;
    ASSERT_TRUE(bench.LoadActionMaps(swo::SampleText("Data/JoyMenuScript.tml"), &error)) << error;
    std::string frontEnd = swo::SampleText("Data/UI/FrontEnd.xml");
    std::string options = swo::SampleText("Data/UI/OptionsPages.xml");
    ASSERT_TRUE(swo::BuildMovies(bench, frontEnd, {"nav_bar"}));
    ASSERT_TRUE(swo::BuildMovies(bench, options, {"wheel_options"}));
    ASSERT_TRUE(bench.LoadPages(frontEnd));
    ASSERT_TRUE(bench.LoadPages(options));
    std::string flow = swo::SampleText("Data/FSM/MainMenu.xml");
    const std::string entry = "<Property Name=\"EntryPoint\" Value=\"LoadProgression\"/>";
    const size_t where = flow.find(entry);
    ASSERT_NE(where, std::string::npos);
    flow.replace(where, entry.size(), "<Property Name=\"EntryPoint\" Value=\"WheelOptions\"/>");
    ASSERT_TRUE(bench.LoadFlow(flow));
    ASSERT_TRUE(bench.Start("MainMenu"));
    bench.RunUntilRunning();
    auto* page = dynamic_cast<WheelOptionsView*>(bench.PageAt(swo::PositionOf(bench, "WheelOptions")));
    ASSERT_NE(page, nullptr);
    bench.Play(10);
    std::vector<Widgets::Button*> sliders;
    for (const char* name : WheelOptionsView::kSliders) {
        auto* slider = dynamic_cast<Widgets::Switch*>(page->FindPlugin(name));
        ASSERT_NE(slider, nullptr) << name;
        sliders.push_back(dynamic_cast<Widgets::Button*>(slider->GetRootWidget()));
        ASSERT_NE(sliders.back(), nullptr) << name;
        EXPECT_TRUE(sliders.back()->IsSelectable()) << name;
    }
    ASSERT_TRUE(sliders[1]->RequestFocus());
    bench.Play(2);
    CXR_ZTransitionSlot slot{};
    std::snprintf(slot.name, sizeof slot.name, "%s", "TEST_CONFIG");
    EXPECT_EQ(page->OnTransition(slot), 0);
    EXPECT_EQ(page->GetMode(), WheelOptionsView::kModeTest);
    for (Widgets::Button* slider : sliders) EXPECT_FALSE(slider->IsSelectable());
    std::snprintf(slot.name, sizeof slot.name, "%s", "CANCEL_MODIFICATIONS");
    EXPECT_EQ(page->OnTransition(slot), 0);
    EXPECT_EQ(page->GetMode(), WheelOptionsView::kModeOptions);
    for (Widgets::Button* slider : sliders) EXPECT_TRUE(slider->IsSelectable());
    bench.Play(2);
    EXPECT_TRUE(sliders[1]->HasFocus()) << "the slider focused before the test";
}
