/*
 * Feeds six wheel settings to their sliders, draws the response curve and runs a test mode with
 * live input bars. Records arrive in ShowRecord, which updates the buttons, the bars and, when
 * asked, the curve; the user's actions go back to the controller as events. OnTransition switches
 * between the two modes, and m_eMode tells Update whether to keep asking for input.
 * m_iFocusedComponent indexes both kSliderButtons and kSliders, so those two arrays must keep the
 * same order.
 */
#include "game/menu/views/WheelOptionsView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/views/GraphDrawer.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/Switch.h"
#include "libs/widget/Widget.h"

namespace {

using DataView::WheelOptionsInputInfo;
using FrontEnd::OptionKind;

// The cast is unchecked: the record must be the WheelOptionsInputInfo behind
// "Controller/InputInfo".
const WheelOptionsInputInfo& Info(const void* record) { return *static_cast<const WheelOptionsInputInfo*>(record); }

// The sliders, each in steps of two from 0 to 100 ("Options_AdvancedWheel", whose rows are
// the numbers themselves: a slider shows the setting and sends the number it moved to).
const FrontEnd::OptionSwitchRow kWheelRows[] = {
    {"AccDeadzone", "ACC_DEADZONE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Info(r).WheelOptions.AccDeadzone)); }},
    {"AccSensitivity", "ACC_SENSITIVITY_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Info(r).WheelOptions.AccSensitivity)); }},
    {"BrakeDeadzone", "BRAKE_DEADZONE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Info(r).WheelOptions.BrakeDeadzone)); }},
    {"BrakeSensitivity", "BRAKE_SENSITIVITY_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Info(r).WheelOptions.BrakeSensitivity)); }},
    {"SteeringLinearity", "STEERING_LINEARITY_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Info(r).WheelOptions.SteeringLinearity)); }},
    {"SteeringDeadzone", "STEERING_DEADZONE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Info(r).WheelOptions.SteeringDeadzone)); }},
};

// An empty variant for the events whose name says everything.
ZUN::GVariant Valueless() { return ZUN::GVariant(); }

} // namespace

// The rows are not in component order: AccDeadzone is the table's first row but component 2 in
// kSliders.
WheelOptionsView::WheelOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : OptionsPageView(movie, name, parent, "Controller/InputInfo", kWheelRows, std::size(kWheelRows))
{
}

void WheelOptionsView::OnShow()
{
    OptionsPageView::OnShow();
    // The drawer is made on the first show and kept, so a later show does not add a second one.
    if (!m_pGraph) {
        m_pGraph = MemNew<GraphDrawer>("IMG_controller");
        AddWidget(m_pGraph);
    }
    for (size_t i = 0; i < kBars.size(); ++i) {
        // A bar that is missing or is not a ClippedImage stays null, and ShowRecord passes over
        // it.
        m_apBars[i] = dynamic_cast<Widgets::ClippedImage*>(FindWidgetByPath(kBars[i]));
        if (m_apBars[i]) m_apBars[i]->SetClipFlag(true);
    }
}

void WheelOptionsView::ShowRecord(const void* record)
{
    if (!record) return;
    const WheelOptionsInputInfo& info = Info(record);
    // The confirm is offered while a change is not saved (not on the test's per-frame dots).
    if (!info.RefreshCurveDot) {
        if (Widgets::Widget* confirm = FindWidget(kConfirmButton)) confirm->SetVisible(info.IsDirty);
        // Without a nav bar, or without a button of this name on it, the reset is hidden.
        if (Widgets::Widget* reset = FindWidget(kResetButton)) {
            Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
            const Widgets::DataView::Button* offered = bar ? bar->Buttons.FindButton(kResetButton) : nullptr;
            reset->SetVisible(offered && offered->Visible.Get());
        }
    }
    // The order must match kBars: accelerator, brake, steering left, steering right. The index
    // also picks the direction of the fill below.
    const float fills[4] = {info.AccelInput, info.BrakeInput, info.SteeringLeftInput, info.SteeringRightInput};
    for (size_t i = 0; i < m_apBars.size(); ++i) {
        // The fill is kept even when its bar is missing, so GetBarFills still reports the input.
        m_afBarFills[i] = fills[i];
        if (!m_apBars[i]) continue;
        // The pedals fill upwards, the steering bars outwards.
        if (i < 2)
            m_apBars[i]->SetPercentage(1.0f, fills[i]);
        else
            m_apBars[i]->SetPercentage(fills[i], 1.0f);
    }
    // The curve is rebuilt on request or while the graph has no samples yet, so the first record
    // draws it even without RefreshCurve.
    if (m_pGraph && (info.RefreshCurve || m_pGraph->GetSampleCount() == 0)) {
        // The count is held within the points present: with 16 points, a count of 20 gives 16 and
        // a count of -3 gives 0.
        const size_t n = std::min(size_t(info.NumCurvePoints > 0 ? info.NumCurvePoints : 0), info.CurvePoints.Count());
        std::vector<float> samples(n);
        for (size_t i = 0; i < n; ++i) samples[i] = info.CurvePoints[i];
        m_pGraph->SetSamples(samples);
    }
}

void WheelOptionsView::PlayClip(const char* clip, const char* label)
{
    if (Widgets::Widget* widget = FindWidget(clip)) widget->PlayLabel(label);
}

// Valid components are 0 to 5; a number outside them, a missing plug-in or a root that is not a
// button gives null.
Widgets::Button* WheelOptionsView::FindSliderButton(int32_t component) const
{
    if (component < 0 || size_t(component) >= kSliders.size()) return nullptr;
    auto* slider = dynamic_cast<Widgets::Switch*>(FindPlugin(kSliders[size_t(component)]));
    return slider ? dynamic_cast<Widgets::Button*>(slider->GetRootWidget()) : nullptr;
}

void WheelOptionsView::SetSlidersSelectable(bool selectable)
{
    for (size_t i = 0; i < kSliders.size(); ++i)
        if (Widgets::Button* button = FindSliderButton(int32_t(i))) button->SetSelectable(selectable);
}

void WheelOptionsView::EnterTestMode()
{
    // The sliders keep still while the live input shows: none of them takes the focus.
    if (m_eMode == kModeOptions) {
        PlayClip("MOV_options", "FRM_fade_out");
        SetSlidersSelectable(false);
    }
    // The test's own button is not offered during the test.
    if (Widgets::Widget* test = FindWidget(kTestButton)) test->SetVisible(false);
    PlayClip("MOV_test", "FRM_fade_in");
    m_eMode = kModeTest;
    // Asked at once, so the first input does not wait for the next Update.
    SendEventToController("UPDATE_WHEEL_INPUT", Valueless());
    SendEventToController("REFRESH", Valueless());
}

void WheelOptionsView::LeaveTestMode()
{
    PlayClip("MOV_options", "FRM_fade_in");
    // This comes before the focus request below, since a slider that is not selectable does not
    // take the focus.
    SetSlidersSelectable(true);
    if (Widgets::Widget* test = FindWidget(kTestButton)) test->SetVisible(true);
    // The slider that had the focus before the test has it again.
    if (Widgets::Button* button = FindSliderButton(m_iFocusedComponent)) button->RequestFocus();
    PlayClip("MOV_test", "FRM_fade_out");
    m_eMode = kModeOptions;
    SendEventToController("REFRESH", Valueless());
}

int32_t WheelOptionsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // A button's transition carries its action.
    const char* name = slot.name;
    // "BTN_" may stand anywhere in the name, so "PCBTN_extra1" counts too. A button without an
    // action keeps its own name and is compared as it is.
    if (name && std::strstr(name, "BTN_"))
        if (const char* action = GetButtonAction(name)) name = action;
    if (!name) return OptionsPageView::OnTransition(slot);
    if (std::strcmp(name, "TEST_CONFIG") == 0) {
        EnterTestMode();
        return 0;
    }
    if (std::strcmp(name, "SAVE_CHANGES") == 0) {
        // The save goes first, so that the cancel after it leaves with the changes already saved.
        SendEventToController("SAVE_CHANGES", Valueless());
        SendEventToController("DO_CANCEL_MODIFICATIONS", Valueless());
        return 0;
    }
    if (std::strcmp(name, "CANCEL_MODIFICATIONS") == 0) {
        // During the test, back only ends the test and the controller gets no cancel; a second
        // back, now in the options mode, sends it.
        if (m_eMode == kModeTest)
            LeaveTestMode();
        else
            SendEventToController("DO_CANCEL_MODIFICATIONS", Valueless());
        return 0;
    }
    return OptionsPageView::OnTransition(slot);
}

void WheelOptionsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    OptionsPageView::OnFocusChanged(focus);
    const char* name = focus.GetName();
    for (size_t i = 0; name && i < kSliderButtons.size(); ++i) {
        if (std::strcmp(name, kSliderButtons[i]) != 0) continue;
        // This stands before the check for the same component, so returning to a slider renews its
        // description without a new event.
        if (IsNavigationEnabled()) ShowLongDescription(FindSliderButton(int32_t(i)));
        // The component starts at 0, so a first focus on "BTN_steering_deadzone" sends nothing,
        // while "BTN_acc_deadzone" sends 2. Focus on something that is no slider leaves the number
        // alone, which lets LeaveTestMode find the slider again.
        if (int32_t(i) == m_iFocusedComponent) continue;
        m_iFocusedComponent = int32_t(i);
        SendEventToController("CURRENT_COMPONENT_CHANGED", ZUN::GVariant::FromInt(int32_t(i)));
    }
}

void WheelOptionsView::ShowLongDescription(const Widgets::Button* button)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar || !button) return;
    // The text is written into the value in place, so the change is marked by hand before it is
    // committed.
    bar->Description.GetValue().Assign(button->GetLongDescription());
    bar->Description.SetChanged(true);
    bar->CommitChanges();
}

void WheelOptionsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    OptionsPageView::BindDataRequesters(context);
    ShowLongDescription(FindSliderButton(0));
}

void WheelOptionsView::Update(float dt)
{
    OptionsPageView::Update(dt);
    // The mode is read after the base's update, so a mode change made there already counts in this
    // frame.
    if (m_eMode == kModeTest) SendEventToController("UPDATE_WHEEL_INPUT", Valueless());
}
