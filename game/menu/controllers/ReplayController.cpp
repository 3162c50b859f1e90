/*
 * Turns button and input actions into events and those events into commands to the race's replay
 * module. An action goes through Take, which marks that the player did something and sends the
 * event; HandleEvent then drives the module and settles the status. Update runs the inputs,
 * carries out a pending skip, fades the interface and reads the position. m_iStatus tells what
 * goes on now, while m_bIsPlaying keeps what to return to after a scrub or skip. Once m_bExiting
 * is set, events are ignored and Update only reads the position.
 */
#include "game/menu/controllers/ReplayController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/ScrubStrength.h"
#include "game/flow/machine/IReplayModule.h"
#include "game/flow/machine/IReplayPageHost.h"
#include "game/input/InputItem.h"
#include "game/input/InputItemContainer.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "platform/engine/InputManager.h"

ZUN_METADATA_DEFINE(ReplayController, "ReplayController")
{
    using R = ReplayController;
    // The strings are the names by which buttons and input items reach the actions, so a renamed
    // string cuts off whatever still uses the old one.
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
    c.Member("Status", &R::m_iStatus);
    c.Member("IsPlaying", &R::m_bIsPlaying);
    c.Member("IsReplay", &R::m_bIsReplay);
    c.Member("Percentage", &R::m_fPercentage);
    c.Member("InterfaceAlpha", &R::m_iInterfaceAlpha);
    c.Member("InterfaceVisible", &R::m_bInterfaceVisible);
    c.Member("CameraName", &R::m_oCameraName);
}

ReplayController::ReplayController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // The host stays null when the owner is not a race page host, so its uses are guarded.
    m_pHost = dynamic_cast<IReplayPageHost*>(FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    const CXR_GameFileMng* files = CXR_GameFileMng::HasInstance() ? CXR_GameFileMng::GetInstance() : nullptr;
    // Without a file manager or configuration the skip delay keeps its default of 1 second.
    if (const CXR_GameConfig* config = files ? files->GetGameConfig() : nullptr) m_fSkipDelay = config->m_fSkipBtnTimeout;
    m_pReplay = IReplayModule::GetCurrent();
    if (m_pReplay) {
        m_pInputItems = m_pReplay->GetInputActions();
        // The page takes over the module's state, so that the first PLAY_PAUSE toggles the right
        // way.
        m_bIsPlaying = m_pReplay->IsPlaying();
    }
}

void ReplayController::OnActivate()
{
    SendEvent("UPDATE_CAMERA_INFO", ZUN::GVariant(), ZUN::CObjectId());
    if (m_pReplay) RefreshCameraInfo();
    if (m_pHost) m_pHost->OnReplayShown();
}

void ReplayController::RefreshCameraInfo()
{
    if (m_pReplay) {
        const ZUN::CObjectId shown = m_pReplay->GetCurrentCameraName();
        // Without a camera shown the last name stays.
        if (!shown.IsEqual(ZUN::CObjectId())) m_oCameraName = shown;
    }
    FrontEnd::RefreshPage(*this);
}

// Scrubs and skips change m_iStatus but leave m_bIsPlaying alone, which is why it can serve as the
// state to return to: a replay paused before a skip is paused again after the jump.
void ReplayController::RestorePlayStatus()
{
    if (m_bIsPlaying) {
        if (m_pReplay) m_pReplay->Play();
        m_iStatus = kPlaying;
    } else {
        if (m_pReplay) m_pReplay->Pause();
        m_iStatus = kPaused;
    }
}

void ReplayController::UpdateInterfaceFade(float dt)
{
    // The flag is consumed here, once a frame, so several actions in one frame restart the timer
    // just once.
    if (m_bActionTaken) {
        m_dRunningTime = 0.0;
        m_bActionTaken = false;
    }
    m_dRunningTime += double(dt);
    if (m_dRunningTime <= kFadeAfter) {
        m_iInterfaceAlpha = 255;
        m_bInterfaceVisible = true;
    } else if (m_dRunningTime > kHideAfter) {
        // Once hidden, the alpha is back at 255, so visibility has to be read from
        // m_bInterfaceVisible and not from the alpha.
        m_iInterfaceAlpha = 255;
        m_bInterfaceVisible = false;
    } else {
        // At 2.5 seconds faded is 127 and the alpha 128; at exactly 3.0 the alpha reaches 0. The
        // clamps keep the result within 0 to 255.
        const int32_t faded = int32_t((m_dRunningTime - kFadeAfter) * 255.0);
        m_iInterfaceAlpha = faded < 0 ? 255 : faded > 255 ? 0 : 255 - faded;
        m_bInterfaceVisible = true;
    }
}

void ReplayController::Update(float dt)
{
    if (!m_bExiting) {
        // The inputs run before the fade step, so an action taken this frame brings the interface
        // back in the same frame.
        if (m_pInputItems) m_pInputItems->ProcessFrame(dt, this, GetMetaClass());
        if (m_iStatus == kSkippingBackward || m_iStatus == kSkippingForward) {
            // The delay runs from the first press of a series; further presses the same way raise
            // the count but do not restart the timer.
            m_fSkipTimer += dt;
            if (m_fSkipTimer > m_fSkipDelay) {
                // Three presses within the delay make one jump of 3 * 30 = 90 seconds.
                const uint32_t seconds = uint32_t(m_iSkipCount) * kSkipSeconds;
                if (m_pReplay) {
                    if (m_iStatus == kSkippingBackward)
                        m_pReplay->SkipBackward(seconds);
                    else
                        m_pReplay->SkipForward(seconds);
                }
                m_fSkipTimer = 0.0f;
                // This also takes the status out of skipping. Without it the jump would repeat
                // after each further delay, and the next press would add to the old count.
                RestorePlayStatus();
            }
        }
        UpdateInterfaceFade(dt);
    }
    // The position is read even while leaving, so the percentage keeps following the module.
    if (m_pReplay) {
        const uint32_t length = m_pReplay->GetLength();
        // A replay without frames stands at its start.
        m_fPercentage = length ? float(double(m_pReplay->GetPosition()) / double(length)) : 0.0f;
    }
}

void ReplayController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (m_bExiting || !name) return;
    // The branches work on a copy, so that the old and new status can be compared at the end and
    // the page refreshed on a change.
    int32_t status = m_iStatus;
    const bool isReplay = m_bIsReplay;
    // An integer value of 127 gives full strength 1.0, and 0 gives 0.0; a value of another type
    // counts as no strength.
    const float strength = value.GetType() == ZUN::GVariant::kInt ? float(value.GetInt()) / 127.0f : 0.0f;
    if (FrontEnd::EventIs(name, "BACKWARD")) {
        // Before the timing has started a scrub does nothing, and the status stays as it was.
        if (m_pReplay && m_pReplay->IsTimingStarted()) {
            m_pReplay->PlayBackward(strength);
            status = kPlayingBackward;
        }
    } else if (FrontEnd::EventIs(name, "FORWARD")) {
        if (m_pReplay && m_pReplay->IsTimingStarted()) {
            m_pReplay->PlayForward(strength);
            status = kPlayingForward;
        }
    } else if (FrontEnd::EventIs(name, "SKIP_BACKWARD") || FrontEnd::EventIs(name, "SKIP_FORWARD")) {
        status = FrontEnd::EventIs(name, "SKIP_BACKWARD") ? kSkippingBackward : kSkippingForward;
        // A press the other way starts a new count.
        if (m_iStatus != status) {
            m_iSkipCount = 0;
            m_fSkipTimer = 0.0f;
        }
        // The count is not cleared after a jump. The restored status differs from a skipping one,
        // so the next press starts again from zero above.
        ++m_iSkipCount;
    } else if (FrontEnd::EventIs(name, "CAMERA_OPTIONS") || FrontEnd::EventIs(name, "SAVE_REPLAY")) {
        // Nothing on this page.
    } else if (FrontEnd::EventIs(name, "CHANGE_CAMERA")) {
        if (m_pReplay) m_pReplay->NextCamera();
        SendEvent("UPDATE_CAMERA_INFO", ZUN::GVariant(), ZUN::CObjectId());
    } else if (FrontEnd::EventIs(name, "UPDATE_CAMERA_INFO")) {
        if (m_pReplay) RefreshCameraInfo();
    } else if (FrontEnd::EventIs(name, "PHOTO_MODE")) {
        if (m_pReplay) m_pReplay->Pause();
        status = kPaused;
        m_bIsPlaying = false;
        // From here on no further event is handled, so a second press cannot fire another label.
        m_bExiting = true;
        FrontEnd::FireLabel(*this, "PHOTO_MODE");
    } else if (FrontEnd::EventIs(name, "PLAY_PAUSE")) {
        if (m_pReplay) {
            // m_bIsPlaying decides, not the status: pressing this while scrubbing through a
            // playing replay pauses it.
            if (m_bIsPlaying) {
                m_pReplay->Pause();
                status = kPaused;
            } else {
                m_pReplay->Play();
                status = kPlaying;
            }
            m_bIsPlaying = !m_bIsPlaying;
        }
    } else if (FrontEnd::EventIs(name, "RESET_PLAY_STATUS")) {
        if (m_pReplay) {
            RestorePlayStatus();
            // RestorePlayStatus writes m_iStatus itself; without copying it back, the assignment
            // at the end would put the old status in again.
            status = m_iStatus;
        }
    } else if (FrontEnd::EventIs(name, "RESET_TIMER")) {
        m_dRunningTime = 0.0;
    } else if (FrontEnd::EventIs(name, "EXIT")) {
        m_bExiting = true;
        // The replay is left playing even if the player had paused it, and the host is told before
        // the flow hears the label.
        if (m_pReplay) m_pReplay->Play();
        status = kPlaying;
        m_bIsPlaying = true;
        if (m_pHost) m_pHost->OnReplayLeft();
        FrontEnd::FireLabel(*this, "BACK");
    }
    const bool changed = status != m_iStatus || isReplay != m_bIsReplay;
    m_iStatus = status;
    m_bIsReplay = isReplay;
    // The action flag is only read here; UpdateInterfaceFade clears it.
    if (m_bActionTaken) m_dRunningTime = 0.0;
    if (changed || m_bActionTaken) FrontEnd::RefreshPage(*this);
}

void ReplayController::Take(const char* event, const ZUN::GVariant& value)
{
    // The flag goes up before the event is sent, so that HandleEvent finds it and refreshes the
    // page even when the status does not change.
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
    // The strength has to travel as an integer, because HandleEvent reads any other type as 0.
    Take("BACKWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubBackwardKey, kScrubBackwardDeviceInput)));
}
void ReplayController::Forward()
{
    Take("FORWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubForwardKey, kScrubForwardDeviceInput)));
}
void ReplayController::SkipBW() { Take("SKIP_BACKWARD"); }
void ReplayController::SkipFW() { Take("SKIP_FORWARD"); }
void ReplayController::ResetPlayStatus() { Take("RESET_PLAY_STATUS"); }
