/*
 * Lets the player tune a wheel and see the effect as a response curve with a live dot. Settings go
 * straight to the options module, while its working copy holds the values a cancel restores. After
 * a change, ReadSettings reads the values back, reloads the filter's axis curve and has BuildCurve
 * sample that filter. "UPDATE_WHEEL_INPUT" instead polls the selected axis, runs it through the
 * filter and moves the dot. The refresh flags in m_InputInfo tell the page which part to redraw,
 * so they are set before the Refresh they are meant for.
 */
#include "game/menu/controllers/WheelOptionsController.h"

#include <algorithm>

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/gamedata/config/WheelAxisSettings.h"
#include "game/input/InputActionTable.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"
#include "game/menu/controllers/NavBarController.h"
#include "platform/engine/InputManager.h"

ZUN_METADATA_DEFINE(WheelOptionsController, "WheelOptionsController")
{
    c.Member("InputInfo", &WheelOptionsController::m_InputInfo);
}

namespace {

// Throttle, brake and steering are scaled by this one value; steering uses it on both sides of
// zero.
constexpr float kFullScale = 127.0f;
constexpr const char* kGameActionMap = "GameActionMap";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Where a signed steering sits on its curve, 0 (full left) to 1 (full right).
float SteeringPosition(int32_t steer) { return float(steer) / kFullScale * 0.5f + 0.5f; }

// Two component numbers share each axis and so show the same curve. A component outside 0 to 5
// matches none of the three tests and gives a flat zero curve.
bool IsSteering(int32_t component) { return component == 0 || component == 1; }
bool IsAccelerator(int32_t component) { return component == 2 || component == 3; }
bool IsBrake(int32_t component) { return component == 4 || component == 5; }

// The six values as the record orders them, with the module's positions 1 to 6.
struct SettingRow {
    const char* event;
    int32_t DataView::WheelOptions::*member;
};
// Row order matters: row i stands for module position i + 1, so "BRAKE_DEADZONE_CHANGED" in row 2
// writes position 3. Moving a row would send its value to another setting.
const SettingRow kSettings[] = {
    {"ACC_DEADZONE_CHANGED", &DataView::WheelOptions::AccDeadzone},
    {"ACC_SENSITIVITY_CHANGED", &DataView::WheelOptions::AccSensitivity},
    {"BRAKE_DEADZONE_CHANGED", &DataView::WheelOptions::BrakeDeadzone},
    {"BRAKE_SENSITIVITY_CHANGED", &DataView::WheelOptions::BrakeSensitivity},
    {"STEERING_LINEARITY_CHANGED", &DataView::WheelOptions::SteeringLinearity},
    {"STEERING_DEADZONE_CHANGED", &DataView::WheelOptions::SteeringDeadzone},
};

} // namespace

WheelOptionsController::WheelOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner),
      m_pOptions(FrontEnd::GetModule<IOptionsModule>(*this)),
      m_pInput(ZUN::CInputManager::GetCurrent()),
      m_published(registry)
{
    // The curve shows the filter's shaping alone: no spring, no speed.
    m_oFilter.SetSteerFilterEnabled(false);
    m_oFilter.SetProfile(kWheelProfile);
    // Found before FindIcons runs, since that checks the pedal actions in this map. A negative
    // index is treated as no map.
    if (m_pInput) m_iActionMap = m_pInput->FindActionMapForDevice(kGameActionMap, 0);
    m_InputInfo.RefreshCurve = true;
    // The icon names start as empty strings; FindIcons replaces those it can resolve and returns
    // early without a matching presentation.
    m_InputInfo.IconLibrary = m_InputInfo.ControllerIconName = m_InputInfo.AccelIcon = m_InputInfo.BrakeIcon = "";
    FindIcons();
    // A cancel comes back to the values the page opened with.
    if (m_pOptions) m_pOptions->CopyWheelToWorkingCopy();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    ReadSettings();
}

WheelOptionsController::~WheelOptionsController() = default;

void WheelOptionsController::FindIcons()
{
    // The presentation named as the wheel that drives; the pedals' icons when both pedals
    // have an action in the game's map.
    const std::u16string wheel = CXR_InputDeviceSwitcher::GetInstance()->GetWheelName();
    InputConfigurationManager* configurations = InputConfigurationManager::GetInstance();
    const DefaultPlatformControllerOptionsHelper* found =
        wheel.empty() || !configurations ? nullptr : configurations->FindPresentation(wheel);
    if (!found) return;
    const char* library = found->GetIconLibrary();
    m_InputInfo.IconLibrary = library ? library : "";
    const uint64_t* accelerate = GetInputActionHash(Input::kInputAccelerate, 0);
    const uint64_t* brake = GetInputActionHash(Input::kInputFrontBrake, 0);
    if (m_pInput && m_iActionMap >= 0 && accelerate && brake && m_pInput->ActionExist(m_iActionMap, *accelerate) &&
        m_pInput->ActionExist(m_iActionMap, *brake)) {
        m_InputInfo.AccelIcon = "icon_wheel_accelerate";
        m_InputInfo.BrakeIcon = "icon_wheel_brake";
    }
}

void WheelOptionsController::ShowResetButton()
{
    // The reset button is offered only while the switcher names a wheel.
    FrontEnd::SetNavBarButtonVisible(kResetButton, !CXR_InputDeviceSwitcher::GetInstance()->GetWheelName().empty());
}

void WheelOptionsController::ReadSettings()
{
    DataView::WheelOptions& values = m_InputInfo.WheelOptions;
    for (size_t i = 0; i < std::size(kSettings); ++i)
        values.*kSettings[i].member = m_pOptions ? m_pOptions->GetWheelValue(int32_t(i) + 1) : 0;
    const GameData::WheelAxisSettings* axis = m_pOptions ? m_pOptions->GetWheelAxisConfiguration() : nullptr;
    // The filter must have the new axis curve before BuildCurve runs, because the points are
    // samples of the filter's output. Without an axis configuration, default properties are used.
    m_oFilter.SetAxisCurve(kWheelProfile, axis ? axis->GetFilterProperties() : InputFilter::Properties());
    BuildCurve();
}

void WheelOptionsController::BuildCurve()
{
    // Points are appended below, so the old curve has to go first.
    m_InputInfo.CurvePoints.Clear();
    const int32_t samples = IsSteering(m_iCurrentComponent) ? kSteeringSamples : kPedalSamples;
    for (int32_t i = 0; i < samples; ++i) {
        InputPeripheralFilter::Record raw;
        // The pedals take the sample index itself, held at 127 so that a longer steering sweep
        // doesn't pass full scale.
        raw.cThrottle = raw.cFrontBrake = uint8_t(std::min(i, 127));
        // Steering starts at full left: i = 0 gives -127, i = 127 gives 0 and i = 254 gives 127.
        // The signed value is kept in an unsigned byte, -127 as 129, and is cast back to int8_t
        // when read.
        raw.cSteer = uint8_t(int8_t(i - 127));
        InputPeripheralFilter::Record out;
        m_oFilter.Filter(out, raw, kSampleStep);
        float point = 0.0f;
        // A steering output of -127, 0 or 127 becomes a point at 0, 0.5 or 1; a pedal output of
        // 127 becomes 1.
        if (IsSteering(m_iCurrentComponent))
            point = SteeringPosition(int8_t(out.cSteer));
        else if (IsAccelerator(m_iCurrentComponent))
            point = float(out.cThrottle) / kFullScale;
        else if (IsBrake(m_iCurrentComponent))
            point = float(out.cFrontBrake) / kFullScale;
        m_InputInfo.CurvePoints.PushBack(point);
    }
    m_InputInfo.NumCurvePoints = samples;
}

int32_t WheelOptionsController::ActionValue(int32_t input) const
{
    // The car's control mode: its engine action of that input.
    const uint64_t* hash = GetInputActionHash(input, 0);
    // A missing input manager, map, hash or action reads as 0, the same as a control at rest.
    if (!m_pInput || m_iActionMap < 0 || !hash) return 0;
    const ZUN::CInputAction* found = m_pInput->GetActionByHash(m_iActionMap, *hash);
    return found ? found->m_iValue : 0;
}

void WheelOptionsController::UpdateWheelInput()
{
    // Starting from an empty record leaves the axes that aren't selected at zero, so their bars
    // don't move while another component is tuned.
    m_oRaw = InputPeripheralFilter::Record();
    // Ends the redraw request left by a settings or component change; this update moves the dot
    // alone.
    m_InputInfo.RefreshCurve = false;
    float position = 0.0f;
    if (IsAccelerator(m_iCurrentComponent)) {
        const int32_t v = std::clamp(ActionValue(Input::kInputAccelerate), 0, 127);
        m_oRaw.cThrottle = uint8_t(v);
        position = float(v) / kFullScale;
    } else if (IsBrake(m_iCurrentComponent)) {
        const int32_t v = std::clamp(ActionValue(Input::kInputFrontBrake), 0, 127);
        m_oRaw.cFrontBrake = uint8_t(v);
        position = float(v) / kFullScale;
    } else if (IsSteering(m_iCurrentComponent)) {
        // Left and right are separate actions, so their difference gives the signed position:
        // right 0 and left 127 give -127, and equal values cancel out.
        int32_t steer = std::clamp(ActionValue(Input::kInputRight) - ActionValue(Input::kInputLeft), -127, 127);
        // A full right lock that reads one short is shown as full.
        if (steer == 126) steer = 127;
        m_oRaw.cSteer = uint8_t(int8_t(steer));
        position = SteeringPosition(steer);
    }
    // The dot's place along the curve comes from the raw input, while the bars below show the
    // filtered value.
    m_InputInfo.CurrentCurvePosition = Clamp01(position);
    if (m_bFilterActive)
        m_oFilter.Filter(m_oFiltered, m_oRaw, kSampleStep);
    else
        m_oFiltered = m_oRaw;
    // The signed value is split into two bars by clamping: -0.5 gives 0.5 on the left and 0 on the
    // right.
    const float steer = float(int8_t(m_oFiltered.cSteer)) / kFullScale;
    m_InputInfo.AccelInput = Clamp01(float(m_oFiltered.cThrottle) / kFullScale);
    m_InputInfo.BrakeInput = Clamp01(float(m_oFiltered.cFrontBrake) / kFullScale);
    m_InputInfo.SteeringLeftInput = Clamp01(-steer);
    m_InputInfo.SteeringRightInput = Clamp01(steer);
    m_InputInfo.RefreshCurveDot = true;
    Refresh();
    // Lowered straight after the refresh, so that a later refresh for another reason doesn't ask
    // for the dot again.
    m_InputInfo.RefreshCurveDot = false;
}

void WheelOptionsController::Refresh() { FrontEnd::RefreshPage(*this); }

void WheelOptionsController::ChangeSetting(int32_t position, int32_t value)
{
    // The position counts from 1, hence the offset into the table; callers pass 1 to 6.
    m_InputInfo.WheelOptions.*kSettings[position - 1].member = value;
    // The module must have the value before ReadSettings, which overwrites the page's values with
    // the module's and rebuilds the curve from its axis configuration.
    if (m_pOptions) m_pOptions->SetWheelValue(position, value);
    m_InputInfo.RefreshCurve = m_InputInfo.IsDirty = m_InputInfo.WasDirty = true;
    ReadSettings();
    Refresh();
}

void WheelOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "VIEW_DISPLAYED")) {
        ShowResetButton();
        Refresh();
    } else if (EventIs(name, "DLG_RESET_YES")) {
        // The defaults are in the module before ReadSettings fetches them for the page.
        if (m_pOptions) m_pOptions->ResetWheelToDefaults();
        m_InputInfo.IsDirty = m_InputInfo.WasDirty = false;
        m_InputInfo.IsResetting = true;
        ReadSettings();
        Refresh();
        // Raised for that one refresh, so later refreshes aren't taken as part of a reset.
        m_InputInfo.IsResetting = false;
    } else if (EventIs(name, "SAVE_CHANGES")) {
        // WasDirty is left alone, so the page can still tell that something was changed before the
        // save.
        m_InputInfo.IsDirty = false;
        // What the page shows now is what a later cancel comes back to.
        if (m_pOptions) m_pOptions->CopyWheelToWorkingCopy();
        Refresh();
    } else if (EventIs(name, "DO_CANCEL_MODIFICATIONS")) {
        // With unsaved changes the flow is asked for the confirmation dialog; otherwise the page
        // leaves at once.
        FrontEnd::FireLabel(*this, m_InputInfo.IsDirty ? "LOSE_CHANGES_DLG" : "BACK");
    } else if (EventIs(name, "DLG_LOSE_YES")) {
        // Changes went to the module as they were made, so leaving without them means putting the
        // working copy back: the values from the page's opening or the last save.
        if (m_pOptions) m_pOptions->ApplyWheelWorkingCopy();
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "UPDATE_WHEEL_INPUT")) {
        UpdateWheelInput();
    } else if (EventIs(name, "CURRENT_COMPONENT_CHANGED")) {
        // A value that isn't a number becomes -1 and is turned away by the range check, leaving
        // the current component selected.
        const int32_t component = value.IsNumeric() ? value.GetInt() : -1;
        if (component < 0 || component >= kComponentCount) return;
        m_InputInfo.CurrentCurvePosition = 0.0f;
        m_iCurrentComponent = component;
        m_InputInfo.RefreshCurve = true;
        // The new component may need another sample count and another axis, so the curve is
        // rebuilt before the refresh.
        ReadSettings();
        Refresh();
    } else if (FrontEnd::HandleDescriptionRequest(name, value)) {
        return;
    } else {
        for (size_t i = 0; i < std::size(kSettings); ++i) {
            if (!EventIs(name, kSettings[i].event)) continue;
            // A matching event with a non-numeric value changes nothing, but still ends the
            // search.
            if (value.IsNumeric()) ChangeSetting(int32_t(i) + 1, value.GetInt());
            return;
        }
    }
}

void WheelOptionsController::OnLayerMessage(const LayerMessage& message)
{
    // Passes the layer's message to the flow as a label of the same name; other messages are
    // ignored.
    if (message.message.EqualsName("TEST_CONFIG")) FrontEnd::FireLabel(*this, "TEST_CONFIG");
}
