// The game manual's view: "IMG_bkg" shows the current page's picture; the nav bar's
// "previous" ("PCBTN_extra3") shows except on the first page and its "next"
// ("PCBTN_extra4") except on the last. The buttons are the page's own or those under the
// "NavBar" plug-in's "MOV_BTN_NAV".
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

class GameManualView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameManualViewType;

    GameManualView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    // The button of that name: the page's own, else under the nav bar plug-in's clip.
    Widgets::Widget* FindNavButton(const char* name) const;

private:
    FrontEnd::RegistryPathReader m_reader;
};
