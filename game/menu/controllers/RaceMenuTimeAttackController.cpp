#include "game/menu/controllers/RaceMenuTimeAttackController.h"

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(RaceMenuTimeAttackController::UploadButtonStatus, "ButtonStatus")
{
    c.Member("Show", &RaceMenuTimeAttackController::UploadButtonStatus::Show);
}

ZUN_METADATA_DEFINE(RaceMenuTimeAttackController::PhantomStatus, "PhantomStatus")
{
    c.Member("SelectedPhantom", &RaceMenuTimeAttackController::PhantomStatus::SelectedPhantom);
}

RaceMenuTimeAttackController::RaceMenuTimeAttackController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                           IFSMTransitionHandler* target, CMacroController* owner)
    : RaceMenuSingleStageController(page, registry, target, owner), m_names(registry)
{
    m_names.Publish("Controller.PhantomList", &m_phantoms);
    m_names.Publish("Controller.UploadButton", &m_button);
    m_names.Publish("Controller.Upload", &m_upload);
    m_names.Publish("Controller.PhantomStatus", &m_status);
}

void RaceMenuTimeAttackController::FillTicker()
{
    RaceMenuSingleStageController::FillTicker();
    const IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this);
    if (!ghosts) return;
    const uint32_t active = ghosts->FirstVisibleSlot();
    m_status.SelectedPhantom = active == 0 ? 1 : active == 1 ? 2 : 0;
}
