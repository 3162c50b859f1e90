// The time attack's static menu bar: besides the bar, the nav bar's upload button
// ("PCBTN_extra1" in "MOV_BTN_NAV" of the "NavBar" plug-in of the child view "NavBarView"),
// shown exactly while the page data's "Controller.UploadButton/Show" is set, with its label;
// the nav bar's other buttons are hidden.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/StaticMenuBarView.h"

class TimeAttackStaticMenuBarView : public Widgets::StaticMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kTimeAttackStaticMenuBarViewType;

    TimeAttackStaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The bar's show, then the upload button found and labelled.
    void OnShow() override;
    // The base, then the nav bar's other buttons hidden and the upload button's visibility
    // from the page data.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    Widgets::Widget* GetUploadButton() const { return m_pUploadButton; }

private:
    FrontEnd::RegistryPathReader m_reader;
    Widgets::Widget* m_pUploadButton = nullptr;
    Widgets::Widget* m_pNavButtons = nullptr; // the nav bar's clip of buttons
};
