// The pause menu's static menu bar: besides the bar, the big logo of the rally being run
// ("IMG_rallylogo_big"), the texture the page data names as "Controller/RallyBigLogo",
// loaded into the bar's own movie while the bar shows it.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/ImageTextureSlots.h"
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
    // The logo's picture let go of before the bar's movie goes.
    void OnDetach() override;

    Widgets::Bitmap* GetRallyLogo() const { return m_pRallyLogo; }
    // The logo's picture as the bar's movie holds it ("" none).
    const ImageTextureSlots<1>& GetLogoPicture() const { return m_oLogoPicture; }

private:
    FrontEnd::RegistryPathReader m_reader;
    Widgets::Bitmap* m_pRallyLogo = nullptr;
    // The logo is drawn from the bar's movie's textures, so the picture is loaded there: a
    // name alone would leave the logo waiting for a texture no movie of the bar holds.
    ImageTextureSlots<1> m_oLogoPicture;
};
