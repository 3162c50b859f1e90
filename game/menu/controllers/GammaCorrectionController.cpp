/*
 * Keeps a working gamma between -1 and 1 next to the gamma found on entry. Each step writes the
 * working value to the options module and redraws the page. Confirming makes it stay, while "BACK"
 * or destroying the page unconfirmed writes the entry value again.
 */
#include "game/menu/controllers/GammaCorrectionController.h"

#include <algorithm>

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(GammaCorrectionController, "GammaCorrectionController")
{
    c.Parent<OptionsController>();
    c.Member("CurrentGammaPercentage", &GammaCorrectionController::m_fPercentage);
}

namespace {

// Maps -1 to 0, 0 to 0.5 and 1 to 1, so a gamma step of 0.05 moves the bar by 0.025.
float Percentage(float gamma) { return (gamma + 1.0f) * 0.5f; }

} // namespace

GammaCorrectionController::GammaCorrectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* target, CMacroController* owner)
    : OptionsController(page, registry, target, owner), m_pOptions(FrontEnd::GetModule<IOptionsModule>(*this))
{
    if (m_pOptions) {
        m_fEntryGamma = m_pOptions->GetGammaCorrection();
        // The working value is clamped for the bar, while the entry gamma stays as read, so that a
        // restore writes back exactly what was found.
        m_fGamma = std::clamp(m_fEntryGamma, -1.0f, 1.0f);
        m_fPercentage = Percentage(m_fGamma);
    }
    GetPublished().Publish(FrontEnd::PublishedNames::kController, this);
}

GammaCorrectionController::~GammaCorrectionController()
{
    // Covers a page destroyed without "BACK"; after an unconfirmed "BACK" it writes the same value
    // again.
    if (!m_bConfirmed && m_pOptions) m_pOptions->SetGammaCorrection(m_fEntryGamma);
    GetPublished().Unpublish(FrontEnd::PublishedNames::kController);
}

void GammaCorrectionController::Step(float by)
{
    // At the end of the range a further step changes nothing: 0.98 plus 0.05 gives 1.
    m_fGamma = std::clamp(m_fGamma + by, -1.0f, 1.0f);
    m_fPercentage = Percentage(m_fGamma);
    if (m_pOptions) m_pOptions->SetGammaCorrection(m_fGamma);
    FrontEnd::RefreshPage(*this);
}

void GammaCorrectionController::Confirm()
{
    m_bConfirmed = true;
    if (m_pOptions) m_pOptions->SetGammaCorrection(m_fGamma);
}

void GammaCorrectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "GAMMA_+")) {
        Step(m_fStep);
    } else if (EventIs(name, "GAMMA_-")) {
        Step(-m_fStep);
    } else if (EventIs(name, "CONFIRM")) {
        Confirm();
    } else if (EventIs(name, "BACK")) {
        // A confirmed gamma is the player's: leaving afterwards keeps it.
        if (m_pOptions && !m_bConfirmed) m_pOptions->SetGammaCorrection(m_fEntryGamma);
        HandleCommonEvent(name, value);
    } else {
        HandleCommonEvent(name, value);
    }
}

void GammaCorrectionController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message.EqualsName("CONFIRM")) Confirm();
}
