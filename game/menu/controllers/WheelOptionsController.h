// The steering wheel's page: the dead zones and sensitivities of the two pedals and the
// linearity and dead zone of the steering. Each change reaches the options module at once;
// the page shows the response curve of the focused setting (255 points across the
// steering's -127..127, 128 along a pedal's 0..127), each point the wheel profile of the
// input filter applied to that raw input, and in its test mode the live pedals and steering
// as the filter passes them on. A cancel with unsaved changes asks first
// ("LOSE_CHANGES_DLG"); only "DLG_LOSE_YES" reverts and leaves. While a wheel drives, the
// nav bar's "PCBTN_extra2" is offered as the page shows ("VIEW_DISPLAYED"); the dialog it
// opens answers "DLG_RESET_YES", which puts the defaults back.
//
// Without an options module the page shows zeros, a straight curve, and writes nothing.
// Publishes "Controller" with "InputInfo".
#pragma once
#include <cstdint>

#include "game/dataviews/OptionRecords.h"
#include "game/input/InputPeripheralFilter.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class IOptionsModule;
namespace ZUN {
class CInputManager;
}

class WheelOptionsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kWheelOptionsControllerType;
    static constexpr int32_t kSteeringSamples = 255;
    static constexpr int32_t kPedalSamples = 128;
    // The input filter's wheel profile and the step its curve is sampled with.
    static constexpr int kWheelProfile = 2;
    static constexpr float kSampleStep = 0.05f;
    // The focused setting: 0 and 1 the steering, 2 and 3 the accelerator, 4 and 5 the brake.
    enum Component : int32_t {
        kSteeringDeadzone,
        kSteeringLinearity,
        kAccDeadzone,
        kAccSensitivity,
        kBrakeDeadzone,
        kBrakeSensitivity,
        kComponentCount
    };

    // The nav bar's button that asks for the defaults back.
    static constexpr const char* kResetButton = "PCBTN_extra2";

    WheelOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    ~WheelOptionsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The nav bar's "TEST_CONFIG" fires the label "TEST_CONFIG".
    void OnLayerMessage(const LayerMessage& message) override;

    const DataView::WheelOptionsInputInfo& GetInputInfo() const { return m_InputInfo; }
    int32_t GetCurrentComponent() const { return m_iCurrentComponent; }
    const InputPeripheralFilter::Record& GetFilteredInput() const { return m_oFiltered; }
    // The live input passes through the filter (on at first) or is shown raw.
    void SetFilterActive(bool active) { m_bFilterActive = active; }

    ZUN_METADATA_DECLARE(WheelOptionsController);

private:
    // The icon library of the presentation named as the wheel that drives, and the pedals'
    // icons when the game's map has both pedals.
    void FindIcons();
    // The nav bar's reset button ("PCBTN_extra2") is offered while a wheel drives.
    static void ShowResetButton();
    void ReadSettings();
    void BuildCurve();
    void UpdateWheelInput();
    void Refresh();
    void ChangeSetting(int32_t position, int32_t value);
    // The value of a game input (Input::InputId) in the car's control mode, read from the
    // game's action map; 0 without one.
    int32_t ActionValue(int32_t input) const;

    IOptionsModule* m_pOptions = nullptr;
    ZUN::CInputManager* m_pInput = nullptr;
    int32_t m_iActionMap = -1;
    int32_t m_iDeviceKind = 4;
    int32_t m_iCurrentComponent = kSteeringDeadzone;
    bool m_bFilterActive = true;
    DataView::WheelOptionsInputInfo m_InputInfo;
    InputPeripheralFilter::Record m_oRaw;
    InputPeripheralFilter::Record m_oFiltered;
    InputPeripheralFilter m_oFilter;
    FrontEnd::PublishedNames m_published;
};
