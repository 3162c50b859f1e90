// The gamma page: each step of the gamma (-1 to 1) is applied at once, so the player sees
// the picture change; the gamma found on entry comes back unless the player confirms.
// Publishes "CurrentGammaPercentage", the bar's fraction (0 to 1).
#pragma once
#include "game/menu/controllers/OptionsController.h"

class IOptionsModule;

class GammaCorrectionController : public OptionsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGammaCorrectionControllerType;
    static constexpr float kStep = 0.05f;

    GammaCorrectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* target, CMacroController* owner);
    // Unconfirmed, the entry gamma is set back.
    ~GammaCorrectionController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "GAMMA_+", "GAMMA_-", "CONFIRM" and "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The nav bar's "CONFIRM" confirms as the page's own does.
    void OnLayerMessage(const LayerMessage& message) override;

    float GetGamma() const { return m_fGamma; }
    float GetEntryGamma() const { return m_fEntryGamma; }
    float GetPercentage() const { return m_fPercentage; }
    bool IsConfirmed() const { return m_bConfirmed; }

    ZUN_METADATA_DECLARE(GammaCorrectionController);

private:
    void Step(float by);
    void Confirm();

    IOptionsModule* m_pOptions = nullptr;
    float m_fEntryGamma = 0.0f;
    float m_fGamma = 0.0f;
    float m_fPercentage = 0.0f;
    float m_fStep = kStep;
    bool m_bConfirmed = false;
};
