#include "game/menu/controllers/RewindController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/ScrubStrength.h"

ZUN_METADATA_DEFINE(RewindController, "RewindController")
{
    using R = RewindController;
    c.Action("EnableExit", &R::EnableExit);
    c.Action("Exit", &R::Exit);
    c.Action("Pause", &R::Pause);
    c.Action("ChangeCam", &R::ChangeCam);
    c.Action("Backward", &R::Backward);
    c.Action("Forward", &R::Forward);
}

RewindController::RewindController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
}

void RewindController::EnableExit()
{
    m_bExitEnabled = true;
    if (m_bRewindStarted) m_bStartPending = false;
}

void RewindController::Exit()
{
    m_bExitEnabled = false;
    SendEvent("BACK_TO_GAME", ZUN::GVariant(), ZUN::CObjectId());
    FrontEnd::FireLabel(*this, "BACK");
}

void RewindController::Pause() { SendEvent("PAUSE", ZUN::GVariant(), ZUN::CObjectId()); }
void RewindController::ChangeCam() { SendEvent("CHANGE_CAMERA", ZUN::GVariant(), ZUN::CObjectId()); }
void RewindController::Backward()
{
    SendEvent("BACKWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubBackwardKey, kScrubBackwardDeviceInput)),
              ZUN::CObjectId());
}
void RewindController::Forward()
{
    SendEvent("FORWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubForwardKey, kScrubForwardDeviceInput)),
              ZUN::CObjectId());
}
