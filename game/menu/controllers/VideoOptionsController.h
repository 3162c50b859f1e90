// The on-screen display options page: which race overlays are shown, the directional
// assistance and the speed unit ("SpeedUnit" true for miles). The page edits its own copy
// ("Video"); "CONFIRM" writes it to the options and tells their listeners.
#pragma once
#include "game/menu/controllers/OptionsController.h"

class IOptionsModule;

class VideoOptionsController : public OptionsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kVideoOptionsControllerType;

    VideoOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "CONFIRM" (no refresh), then the eleven changes (each refreshes the page).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const DataView::VideoOptions& GetVideo() const { return m_Video; }

    ZUN_METADATA_DECLARE(VideoOptionsController);

private:
    void ReadValues();
    void WriteValues();

    DataView::VideoOptions m_Video;
};
