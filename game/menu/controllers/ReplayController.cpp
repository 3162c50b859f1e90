#include "game/menu/controllers/ReplayController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/ScrubStrength.h"

ZUN_METADATA_DEFINE(ReplayController, "ReplayController")
{
    using R = ReplayController;
    c.Action("Exit", &R::Exit);
    c.Action("PlayPause", &R::PlayPause);
    c.Action("PhotoMode", &R::PhotoMode);
    c.Action("SaveReplay", &R::SaveReplay);
    c.Action("ChangeCam", &R::ChangeCam);
    c.Action("CameraOpt", &R::CameraOpt);
    c.Action("Backward", &R::Backward);
    c.Action("Forward", &R::Forward);
    c.Action("SkipBW", &R::SkipBW);
    c.Action("SkipFW", &R::SkipFW);
    c.Action("ResetPlayStatus", &R::ResetPlayStatus);
}

ReplayController::ReplayController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
}

void ReplayController::HandleEvent(const char*, const ZUN::GVariant&)
{
    if (!m_bActionTaken) return;
    m_fRunningTime = 0.0f;
    FrontEnd::RefreshPage(*this);
}

void ReplayController::Take(const char* event, const ZUN::GVariant& value)
{
    m_bActionTaken = true;
    SendEvent(event, value, ZUN::CObjectId());
}

void ReplayController::Exit() { Take("EXIT"); }
void ReplayController::PlayPause() { Take("PLAY_PAUSE"); }
void ReplayController::PhotoMode() { Take("PHOTO_MODE"); }
void ReplayController::SaveReplay() { Take("SAVE_REPLAY"); }
void ReplayController::ChangeCam() { Take("CHANGE_CAMERA"); }
void ReplayController::CameraOpt() { Take("CAMERA_OPTIONS"); }
void ReplayController::Backward()
{
    Take("BACKWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubBackwardKey, kScrubBackwardDeviceInput)));
}
void ReplayController::Forward()
{
    Take("FORWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubForwardKey, kScrubForwardDeviceInput)));
}
void ReplayController::SkipBW() { Take("SKIP_BACKWARD"); }
void ReplayController::SkipFW() { Take("SKIP_FORWARD"); }
void ReplayController::ResetPlayStatus() { Take("RESET_PLAY_STATUS"); }
