// The pause menu's static menu bar: besides the bar, the big logo of the rally being run
// ("IMG_rallylogo_big"), the texture the page data names as "Controller/RallyBigLogo".
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/StaticMenuBarView.h"

namespace Widgets {
class Bitmap;
}

class PauseStaticMenuBarView : public Widgets::StaticMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPauseStaticMenuBarViewType;

    PauseStaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The bar's show, then the logo's picture found.
    void OnShow() override;
    // The logo shows "Controller/RallyBigLogo" when the page data has that text; then the base.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    Widgets::Bitmap* GetRallyLogo() const { return m_pRallyLogo; }

private:
    FrontEnd::RegistryPathReader m_reader;
    Widgets::Bitmap* m_pRallyLogo = nullptr;
};
