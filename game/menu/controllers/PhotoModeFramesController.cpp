/*
 * Fills in the watermark text and its visibility once, at construction, and publishes itself for
 * the page to read.
 */
#include "game/menu/controllers/PhotoModeFramesController.h"

#include "game/career/ICareerProgram.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(PhotoModeFramesController, "PhotoModeFramesController")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("WatermarkText", &PhotoModeFramesController::m_WatermarkText);
    c.Member("WatermarkTextVisible", &PhotoModeFramesController::m_bWatermarkTextVisible);
}

PhotoModeFramesController::PhotoModeFramesController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_WatermarkText(kWatermarkText, 0), m_published(registry)
{
    // Decided here only: an owner that offers the career module later does not make the text
    // appear.
    m_bWatermarkTextVisible = FrontEnd::GetModule<ICareerProgram>(*this) != nullptr;
    // Published last, when both values the page reads are set.
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}
