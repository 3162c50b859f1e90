// The sample's wheel options page on the bench, with its own descriptor, movie and the main
// menu's flow: the curve's drawer binds the movie's "IMG_controller" and draws the focused
// setting's curve; the sliders show the page data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/WheelOptionsController.h"
#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/testing/tests/SampleMenuFiles.h"
#include "game/menu/views/GraphDrawer.h"
#include "game/menu/views/WheelOptionsView.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/Switch.h"
#include "platform/engine/InputManager.h"

namespace swo = SampleMenuFiles;

// Follows the curve from the controller to the drawer: first the steering's curve the page opens
// with, then a pedal's after an event. The drawer's pointer is taken once and its curve read again
// after the frames, so the second count shows that the same drawer took the new curve.
TEST(SampleWheelOptions, TheFocusedSettingsCurveIsDrawnOnTheMoviesGraph)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_wheel_");
    ASSERT_TRUE(swo::OpenOptionsPage(bench, "wheel_options", "WheelOptions"));
    const int32_t at = swo::PositionOf(bench, "WheelOptions");
    ASSERT_GE(at, 0);
    auto* page = dynamic_cast<WheelOptionsView*>(bench.PageAt(at));
    ASSERT_NE(page, nullptr) << "the page is the wheel's view, made by its class name";
    // Page and controller are taken at the same position, so the events sent below reach the
    // controller of the page being checked.
    auto* controller = dynamic_cast<WheelOptionsController*>(bench.ControllerAt(at));
    ASSERT_NE(controller, nullptr);

    // The bench's owner has no options: zeros, and the steering's straight curve.
    bench.Play(30);
    const GraphDrawer* graph = page->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->IsBound()) << "bound to the movie's IMG_controller";
    EXPECT_TRUE(graph->IsInitialised()) << "updated with the movie";
    EXPECT_EQ(graph->GetCurve().count, size_t(WheelOptionsController::kSteeringSamples));
    // The straight curve runs from 0 to 1, so its first sample is 0 and its last is 1.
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

// Takes the page through a whole cycle: a slider is focused, a setting changed, the test entered
// and then cancelled. The order matters, as confirm has to be seen hidden before the change, and
// the slider's focus has to be set before the test for its return to mean something.
TEST(SampleWheelOptions, TheSlidersAndTheTestButtonAreOffDuringTheTestAndConfirmShowsWhileAChangeIsNotSaved)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_wheel_test_");
    ASSERT_TRUE(swo::OpenOptionsPage(bench, "wheel_options", "WheelOptions"));
    auto* page = dynamic_cast<WheelOptionsView*>(bench.PageAt(swo::PositionOf(bench, "WheelOptions")));
    ASSERT_NE(page, nullptr);
    bench.Play(10);
    std::vector<Widgets::Button*> sliders;
    for (const char* name : WheelOptionsView::kSliders) {
        auto* slider = dynamic_cast<Widgets::Switch*>(page->FindPlugin(name));
        ASSERT_NE(slider, nullptr) << name;
        // Kept in the order of kSliders, which the index 1 below relies on. The cast's result is
        // stored first and checked next, so the later loops can use each entry without a null
        // check.
        sliders.push_back(dynamic_cast<Widgets::Button*>(slider->GetRootWidget()));
        ASSERT_NE(sliders.back(), nullptr) << name;
        EXPECT_TRUE(sliders.back()->IsSelectable()) << name;
    }
    // The second slider, not the one the page opens on, so that finding the focus here after the
    // test can't be mistaken for the page's opening focus.
    ASSERT_TRUE(sliders[1]->RequestFocus());
    bench.Play(2);
    Widgets::Widget* confirm = page->FindWidget(WheelOptionsView::kConfirmButton);
    Widgets::Widget* test = page->FindWidget(WheelOptionsView::kTestButton);
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(confirm->IsVisible()) << "nothing to save";
    auto* controller = dynamic_cast<WheelOptionsController*>(bench.ControllerAt(swo::PositionOf(bench, "WheelOptions")));
    ASSERT_NE(controller, nullptr);
    // The settings are zeros on this bench, so 40 is a real change and gives confirm something to
    // save.
    controller->HandleEvent("ACC_DEADZONE_CHANGED", ZUN::GVariant::FromInt(40));
    bench.Play(2);
    EXPECT_TRUE(confirm->IsVisible()) << "a change not saved";
    // The slot is zeroed and its name written within the array's size, always terminated. The same
    // slot serves again for the cancel, whose name overwrites the first one.
    CXR_ZTransitionSlot slot{};
    std::snprintf(slot.name, sizeof slot.name, "%s", "TEST_CONFIG");
    // The view is called directly and no frame is played before the checks, so the mode, the
    // sliders and the test button have to change within the call.
    EXPECT_EQ(page->OnTransition(slot), 0);
    EXPECT_EQ(page->GetMode(), WheelOptionsView::kModeTest);
    for (Widgets::Button* slider : sliders) EXPECT_FALSE(slider->IsSelectable());
    EXPECT_FALSE(test->IsVisible());
    std::snprintf(slot.name, sizeof slot.name, "%s", "CANCEL_MODIFICATIONS");
    EXPECT_EQ(page->OnTransition(slot), 0);
    EXPECT_EQ(page->GetMode(), WheelOptionsView::kModeOptions);
    for (Widgets::Button* slider : sliders) EXPECT_TRUE(slider->IsSelectable());
    EXPECT_TRUE(test->IsVisible());
    // Unlike the mode and the sliders' state, the focus is checked after two more frames.
    bench.Play(2);
    EXPECT_TRUE(sliders[1]->HasFocus()) << "the slider focused before the test";
}

// The nav bar's description line tells the focused slider's long description, the
// steering's dead zone as the page opens.
TEST(SampleWheelOptions, TheNavBarTellsTheFocusedSlidersLongDescription)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_wheel_description_");
    ASSERT_TRUE(swo::OpenOptionsPage(bench, "wheel_options", "WheelOptions"));
    auto* page = dynamic_cast<WheelOptionsView*>(bench.PageAt(swo::PositionOf(bench, "WheelOptions")));
    ASSERT_NE(page, nullptr);
    bench.Play(10);
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    ASSERT_NE(bar, nullptr) << "the nav bar's data view";
    // Checked before a slider is asked for the focus, so this description comes from the page's
    // opening alone.
    EXPECT_TRUE(bar->Description.GetValue().Equals(TextLib::TextEntry("OPTIONS_WHEEL_STEERING_DEADZONE_DESC", 0)));
    struct Row {
        size_t slider;
        const char* description;
    };
    // The numbers index kSliders: 3 is the accelerator's sensitivity, 1 the steering's linearity,
    // 5 the brake's sensitivity. The focus thus jumps between the three groups and also goes
    // backwards, and each text differs from the one before.
    for (const Row& row : {Row{3, "OPTIONS_WHEEL_ACC_SENSITIVITY_DESC"}, Row{1, "OPTIONS_WHEEL_STEERING_LINEARITY_DESC"},
                           Row{5, "OPTIONS_WHEEL_BRAKE_SENSITIVITY_DESC"}}) {
        auto* slider = dynamic_cast<Widgets::Switch*>(page->FindPlugin(WheelOptionsView::kSliders[row.slider]));
        ASSERT_NE(slider, nullptr);
        auto* button = dynamic_cast<Widgets::Button*>(slider->GetRootWidget());
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->RequestFocus());
        bench.Play(2);
        EXPECT_TRUE(bar->Description.GetValue().Equals(TextLib::TextEntry(row.description, 0))) << row.description;
    }
}

// The page's reset ("PCBTN_extra2") shows as the nav bar offers it: only while a wheel drives.
TEST(SampleWheelOptions, TheResetButtonShowsOnlyWhileAWheelDrives)
{
    // Both passes run the same steps with their own models and bench; the flag is also the
    // expected visibility. Pad 0 is connected in both, so the wheel setting is what tells them
    // apart.
    for (bool wheel : {false, true}) {
        SCOPED_TRACE(wheel);
        swo::PublishedModels models;
        FrontEnd::MenuTestBench bench(wheel ? "sample_wheel_reset_on_" : "sample_wheel_reset_off_");
        ZUN::CInputManager& input = bench.GetInput();
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n"));
        input.SetPadConnected(0, true);
        input.SetPadWheel(0, wheel, "Wheel");
        // The switcher is reached through its instance and isn't rebuilt with the bench, so its
        // device is set in each pass before the page opens, and set to 0 again after the loop.
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
        ASSERT_TRUE(swo::OpenOptionsPage(bench, "wheel_options", "WheelOptions"));
        auto* page = dynamic_cast<WheelOptionsView*>(bench.PageAt(swo::PositionOf(bench, "WheelOptions")));
        ASSERT_NE(page, nullptr);
        bench.Play(10);
        // The bench has no database: the nav bar's list is the reset button alone, hidden.
        Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
        ASSERT_NE(bar, nullptr);
        bar->Buttons.Resize(1);
        bar->Buttons.Row(0).Name.Set(WheelOptionsView::kResetButton);
        // Hidden in both passes, so in the wheel's pass the row can become visible only by being
        // switched on afterwards.
        bar->Buttons.Row(0).Visible.Set(false);
        auto* controller = dynamic_cast<WheelOptionsController*>(bench.ControllerAt(swo::PositionOf(bench, "WheelOptions")));
        ASSERT_NE(controller, nullptr);
        // Sent by hand once the row is in place, as the page was opened before the list was
        // filled.
        controller->HandleEvent("VIEW_DISPLAYED", ZUN::GVariant());
        bench.Play(2);
        Widgets::Widget* reset = page->FindWidget(WheelOptionsView::kResetButton);
        ASSERT_NE(reset, nullptr);
        // The movie's widget and the nav bar's row are both checked, since the page's button has
        // to agree with what the bar offers.
        EXPECT_EQ(reset->IsVisible(), wheel);
        EXPECT_EQ(bar->Buttons.Row(0).Visible.Get(), wheel);
    }
    CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
}
