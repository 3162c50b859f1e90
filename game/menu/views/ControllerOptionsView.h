// The controls page: 20 action rows ("BTN_%02u" with the bound control in "TXT_value", its
// icon and the action's name; "BTN_%02u_sel" while the row is being reassigned, "BTN_%02u_dis"
// for an action that cannot be), the prompt "MOV_dropdown" beside the edited row, the
// device's picture "IMG_controller" and the device selector: the seven-state button
// "BTN_config" (its "TXT_menu" reads "DEVICE") with a switch chained inside it ("TXT_value"
// names the device shown between "BTN_prev" and "BTN_next"; left and right on the button step
// through the five device slots, without wrapping). Reads "Controller/InputInfo" (a
// DataView::ControllerInputInfo).
//
// Sends "START_EDIT" (the row) when a row is pressed, "DEVICE_CHANGED" (0 the keyboard, 1-4
// the pads) on the frame after the selector moved, "REFRESH" when "CANCEL_MODIFICATIONS"
// ends no edit. While an edit runs, presses, releases and transitions never reach the page's
// navigation, nor does the release that ends it.
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DUN_ZOLabelSwitch.h"
#include "libs/widget/MultiStateTextButton.h"
#include "libs/widget/View.h"

namespace Widgets {
class Button;
class Label;
class Widget;
} // namespace Widgets

class ControllerOptionsView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kControllerOptionsViewType;
    static constexpr int32_t kRows = 20;
    static constexpr int32_t kDeviceSlots = 5;
    static constexpr int32_t kKeyboard = 4;
    // The prompt sits this far from the row it belongs to.
    static constexpr float kDropdownOffsetX = 10.0f;
    static constexpr float kDropdownOffsetY = 20.0f;
    // The Windows virtual key each keyboard code (0-143) is named by; 0 for none.
    static int32_t VirtualKeyOfKeyboardCode(int32_t code);

    ControllerOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    void Update(float dt) override;

    // What the page shows, for its tests.
    const TextLib::TextEntry& GetDeviceText(int32_t slot) const { return m_aDeviceTexts[size_t(slot)]; }
    int32_t GetDeviceSlot() const { return m_oDeviceSwitch.GetCurrent(); }
    bool IsDeviceSelectorActive() const { return m_bDeviceSelectorActive; }
    const TextLib::TextEntry& GetKeyName(int32_t row) const { return m_aKeyNames[size_t(row)]; }
    bool IsEditing() const { return m_bIsEditing; }
    CXR_ZOMultiStateTextButton& GetDeviceButton() { return m_oDeviceButton; }
    CDUN_ZOLabelSwitch& GetDeviceSwitch() { return m_oDeviceSwitch; }

private:
    struct Row {
        Widgets::Button* button = nullptr;
        Widgets::Button* selected = nullptr;
        Widgets::Button* disabled = nullptr;
        Widgets::Label* value = nullptr;
        Widgets::Label* disabledValue = nullptr;
        std::string description;
        int16_t descriptionRow = 0;
    };
    int32_t RowOfButton(const char* name) const;
    void ShowRow(int32_t row, bool visible);
    void BindDeviceSelector(CXR_ZPlacedObj* object);
    bool IsDeviceButtonFocused() const;
    void PlaceDropdown(const char* buttonName);

    std::array<Row, kRows> m_aRows{};
    std::array<TextLib::TextEntry, kRows> m_aKeyNames{};
    std::array<TextLib::TextEntry, kDeviceSlots> m_aDeviceTexts{};
    std::array<int32_t, kDeviceSlots> m_aSlotDevices{};
    std::set<std::string> m_loadedLibraries;
    Widgets::Widget* m_pDropdown = nullptr;
    Widgets::Widget* m_pController = nullptr;
    CXR_ZOMultiStateTextButton m_oDeviceButton;
    CDUN_ZOLabelSwitch m_oDeviceSwitch;
    bool m_bDeviceButtonAdded = false;
    float m_afAnchor[2] = {0.0f, 0.0f};
    bool m_bDeviceSelectorActive = false;
    bool m_bIsEditing = false;
    bool m_bWasEditing = false;
    int32_t m_iFocusedRow = -1;
};
