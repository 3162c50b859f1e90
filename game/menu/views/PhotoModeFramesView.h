// The photo mode's frames page: a frame over the photo and, in career mode, the career's
// watermark text "TXT_watermark", shown with "Controller/WatermarkTextVisible" and then
// given "Controller/WatermarkText" when the page binds its data.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

namespace Widgets {
class Label;
}

class PhotoModeFramesView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPhotoModeFramesViewType;

    PhotoModeFramesView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;

    Widgets::Label* GetWatermark() const { return m_pWatermark; }

private:
    Widgets::Label* m_pWatermark = nullptr;
};
