// The options hub: a static menu bar of the options pages ("MenuBar") whose extra item
// "BTN_icon_06" and its greyed-out twin "BTN_icon_06_dis" show and take input as the
// controller's button-state list says (entries 6 and 7 of "Controller/ButtonStateList").
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/StaticMenuBarView.h"

class OptionsView : public Widgets::StaticMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kOptionsViewType;
    static constexpr const char* kMenuBar = "MenuBar";
    static constexpr const char* kExtraButton = "BTN_icon_06";
    static constexpr const char* kExtraButtonDisabled = "BTN_icon_06_dis";
    static constexpr const char* kButtonStates = "Controller/ButtonStateList/Buttons";

    OptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The bar's show, then the two buttons found in the bar.
    void OnShow() override;
    // With both buttons and both entries there: "BTN_icon_06" takes entry 6's visible and
    // enabled flags, "BTN_icon_06_dis" entry 7's; then the base.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    Widgets::Widget* GetExtraButton() const { return m_pExtra; }
    Widgets::Widget* GetExtraButtonDisabled() const { return m_pExtraDisabled; }

private:
    FrontEnd::RegistryPathReader m_reader;
    Widgets::Widget* m_pExtra = nullptr;
    Widgets::Widget* m_pExtraDisabled = nullptr;
};
