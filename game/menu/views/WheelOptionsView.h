// The steering wheel's page: six sliders (the pedals' dead zones and sensitivities, the
// steering's linearity and dead zone) from "Controller/InputInfo", the response curve of the
// focused setting drawn by a GraphDrawer bound to the movie's "IMG_controller", and a test
// mode ("TEST_CONFIG") in which the live pedals and steering fill their bars and the page
// asks the controller for the wheel's input every frame.
//
// The page's back ("CANCEL_MODIFICATIONS") first leaves the test mode; in the options mode
// it asks the controller to cancel ("DO_CANCEL_MODIFICATIONS"), which leaves or asks whether
// to lose the changes. "SAVE_CHANGES" saves, then leaves the same way.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/menu/views/OptionsPageView.h"

class GraphDrawer;
namespace Widgets {
class Button;
class ClippedImage;
class Widget;
} // namespace Widgets

class WheelOptionsView : public OptionsPageView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kWheelOptionsViewType;
    enum Mode : int32_t { kModeOptions = 0, kModeTest = 1 };
    // The slider buttons in the controller's component order (0 and 1 the steering, 2 and 3
    // the accelerator, 4 and 5 the brake).
    static constexpr std::array<const char*, 6> kSliderButtons = {
        "BTN_steering_deadzone", "BTN_steering_linearity", "BTN_acc_deadzone",
        "BTN_acc_sensitivity",   "BTN_brake_deadzone",     "BTN_brake_sensitivity"};
    // The page's confirm (shown while a change is not saved) and the test's button (hidden
    // during the test).
    static constexpr const char* kConfirmButton = "PCBTN_CONFIRM";
    static constexpr const char* kTestButton = "PCBTN_extra1";
    // The page's reset (asks for the defaults back): shown as the nav bar shows its button
    // of that name, which its controller offers while a wheel drives.
    static constexpr const char* kResetButton = "PCBTN_extra2";
    // The slider plug-ins, in the same order.
    static constexpr std::array<const char*, 6> kSliders = {"SteeringDeadzone", "SteeringLinearity", "AccDeadzone",
                                                            "AccSensitivity",   "BrakeDeadzone",     "BrakeSensitivity"};
    // The live bars in the test clip: accelerator, brake, steering left and right.
    static constexpr std::array<const char*, 4> kBars = {
        "MOV_test/MOV_bar_accelerate/IMG_barra_accelerate", "MOV_test/MOV_bar_brake/IMG_barra_brake",
        "MOV_test/MOV_bar_steer_left/IMG_barra_steer_left", "MOV_test/MOV_bar_steer_right/IMG_barra_steer_right"};

    WheelOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The sliders, the bars and the curve's drawer.
    void OnShow() override;
    // "TEST_CONFIG" (the sliders stop taking the focus), "SAVE_CHANGES" and
    // "CANCEL_MODIFICATIONS" (out of the test the sliders take it again, the one that had it
    // first), named or as a button's action.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // A slider button taking the focus makes its setting the curve's; while the movie's
    // navigation runs, the nav bar's description line ("TXT_scrolling") tells the button's
    // long description.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // The steering dead zone's long description on the nav bar, as the page opens on it.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // In the test mode the controller is asked for the wheel's input each frame.
    void Update(float dt) override;

    Mode GetMode() const { return m_eMode; }
    const GraphDrawer* GetGraph() const { return m_pGraph; }
    // What each bar was last filled to (accelerator, brake, steering left and right).
    const std::array<float, 4>& GetBarFills() const { return m_afBarFills; }

protected:
    void ShowRecord(const void* record) override;

private:
    // A slider's button (its plug-in's root), null when missing.
    Widgets::Button* FindSliderButton(int32_t component) const;
    // The button's long description becomes the nav bar's (nothing without a nav bar).
    static void ShowLongDescription(const Widgets::Button* button);
    // The six slider buttons take the focus (options) or not (the test).
    void SetSlidersSelectable(bool selectable);
    void EnterTestMode();
    void LeaveTestMode();
    void PlayClip(const char* clip, const char* label);

    GraphDrawer* m_pGraph = nullptr; // the view's widget
    std::array<Widgets::ClippedImage*, 4> m_apBars{};
    std::array<float, 4> m_afBarFills{};
    Mode m_eMode = kModeOptions;
    int32_t m_iFocusedComponent = 0;
};
