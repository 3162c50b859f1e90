// The photo mode's frames page: it overlays a frame on the photo and, in career mode, the
// career's watermark text. The controller only publishes what its page shows ("Controller":
// "WatermarkText" and "WatermarkTextVisible") and handles no event of its own.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/text/TextEntry.h"

class PhotoModeFramesController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPhotoModeFramesControllerType;
    static constexpr const char* kWatermarkText = "PHOTO_MODE_WATERMARK";

    // The watermark text is set whatever the mode; it is shown only when the owner offers
    // the career programme (career mode).
    PhotoModeFramesController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    const TextLib::TextEntry& GetWatermarkText() const { return m_WatermarkText; }
    bool IsWatermarkTextVisible() const { return m_bWatermarkTextVisible; }

    ZUN_METADATA_DECLARE(PhotoModeFramesController);

private:
    bool m_bWatermarkTextVisible = false;
    TextLib::TextEntry m_WatermarkText;
    FrontEnd::PublishedNames m_published;
};
