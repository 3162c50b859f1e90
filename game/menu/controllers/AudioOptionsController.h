// The audio options page: the four volumes and the co-driver's timing. Each change is heard
// at once; "CONFIRM" keeps the new values, "BACK" puts back all five stored ones.
#pragma once
#include "game/menu/controllers/OptionsController.h"

class IOptionsModule;

class AudioOptionsController : public OptionsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kAudioOptionsControllerType;

    // The live values start from the stored ones, which the page then shows as "Audio".
    AudioOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const DataView::AudioOptions& GetAudio() const { return m_Audio; }

    ZUN_METADATA_DECLARE(AudioOptionsController);

private:
    void ReadValues();

    IOptionsModule* m_pOptions = nullptr;
    DataView::AudioOptions m_Audio;
};
