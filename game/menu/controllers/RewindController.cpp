/*
 * Steers the race's rewind module from the page's actions. Actions send events, and HandleEvent
 * turns them into target speeds, brakes or the way out. Update brakes at the ends of the
 * recording, runs the inputs and reads the position again. m_fSpeed holds the speed last asked
 * for, with its sign as the direction, and the end checks depend on it. Once m_bExiting is set,
 * updates and events do nothing.
 */
#include "game/menu/controllers/RewindController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/ScrubStrength.h"
#include "game/flow/machine/IRewindModule.h"
#include "game/flow/machine/IRewindPageHost.h"
#include "game/input/InputItem.h"
#include "game/input/InputItemContainer.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "platform/engine/InputManager.h"

ZUN_METADATA_DEFINE(RewindController, "RewindController")
{
    using R = RewindController;
    c.Action("EnableExit", &R::EnableExit);
    c.Action("Exit", &R::Exit);
    c.Action("Pause", &R::Pause);
    c.Action("ChangeCam", &R::ChangeCam);
    c.Action("Backward", &R::Backward);
    c.Action("Forward", &R::Forward);
    c.Member("Percentage", &R::m_fPercentage);
}

RewindController::RewindController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_pHost = dynamic_cast<IRewindPageHost*>(FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    m_pRewind = IRewindModule::GetCurrent();
    if (m_pRewind) {
        m_pInputItems = m_pRewind->GetInputActions();
        ReadPercentage();
    }
    const CXR_GameFileMng* files = CXR_GameFileMng::HasInstance() ? CXR_GameFileMng::GetInstance() : nullptr;
    // Without a configuration the speed and ramps keep the defaults from the class.
    if (const CXR_GameConfig* config = files ? files->GetGameConfig() : nullptr) {
        m_fStartSpeed = config->m_Rewind.m_fOpeningSpeed;
        m_fSteeringRamp = config->m_Rewind.m_fPlayForwardFadeSpeed;
        m_fPauseRamp = config->m_Rewind.m_fPauseFadeSpeed;
        m_fStartRamp = config->m_Rewind.m_fEnterFadeSpeed;
        m_fExitRamp = config->m_Rewind.m_fExitFadeSpeed;
    }
}

void RewindController::ReadPercentage()
{
    // A missing module counts as length 0, which also keeps the division below from using a null
    // module.
    const uint32_t length = m_pRewind ? m_pRewind->GetLength() : 0;
    // An empty recording stands at its start.
    m_fPercentage = length ? float(m_pRewind->GetPosition()) / float(length) : 0.0f;
}

void RewindController::OnActivate()
{
    // The configured speed carries no direction; the minus sign makes the rewind open running
    // backwards.
    m_fSpeed = -m_fStartSpeed;
    if (m_pRewind) m_pRewind->SetTargetSpeed(m_fSpeed, m_fStartRamp);
}

void RewindController::Update(float dt)
{
    if (m_bExiting) return;
    // The direction counts as well as the place: at 0.01 a speed of -0.5 is braked, but +0.5 is
    // not, so the player can steer away from the end. The position is the one read in the previous
    // update.
    const bool atStart = m_fPercentage < kEndMargin && m_fSpeed < 0.0f;
    const bool atEnd = m_fPercentage > 1.0f - kEndMargin && m_fSpeed > 0.0f;
    if ((atStart || atEnd) && m_pRewind) m_pRewind->Brake(1.0f);
    if (m_pInputItems) m_pInputItems->ProcessFrame(dt, this, GetMetaClass());
    if (m_pRewind) ReadPercentage();
}

void RewindController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (m_bExiting || !name) return;
    const float strength = value.GetType() == ZUN::GVariant::kInt ? float(value.GetInt()) / 127.0f : 0.0f;
    if (FrontEnd::EventIs(name, "BACKWARD")) {
        // Within the margin a push towards the start is dropped and the speed stays as it was;
        // otherwise held input would keep working against the brake.
        if (m_fPercentage <= kEndMargin) return;
        // The strength has no sign, so the event's name gives the direction: 127 backwards asks
        // for -1.0, and 127 forwards for 1.0.
        m_fSpeed = -strength;
        if (m_pRewind) m_pRewind->SetTargetSpeed(m_fSpeed, m_fSteeringRamp);
    } else if (FrontEnd::EventIs(name, "FORWARD")) {
        if (m_fPercentage >= 1.0f - kEndMargin) return;
        m_fSpeed = strength;
        if (m_pRewind) m_pRewind->SetTargetSpeed(m_fSpeed, m_fSteeringRamp);
    } else if (FrontEnd::EventIs(name, "CHANGE_CAMERA")) {
        if (m_pRewind) m_pRewind->NextCamera();
    } else if (FrontEnd::EventIs(name, "PAUSE")) {
        if (m_pRewind) m_pRewind->Brake(m_fPauseRamp);
    } else if (FrontEnd::EventIs(name, "BACK_TO_GAME")) {
        // Set first, so that inputs and updates can no longer change the speed while the rewind
        // eases out.
        m_bExiting = true;
        if (m_pRewind) m_pRewind->SetTargetSpeed(kStartSpeed, m_fExitRamp);
        if (m_pHost) m_pHost->EndRewind();
    }
}

void RewindController::EnableExit()
{
    m_bExitEnabled = true;
    // Until the rewind is marked as started, a pending start stays pending even though leaving is
    // now allowed.
    if (m_bRewindStarted) m_bStartPending = false;
}

void RewindController::Exit()
{
    // The rewind button that opened the page is still down when it comes: the way out waits
    // until it has been let go once (EnableExit), so that the opening press does not leave.
    if (!m_bExitEnabled) return;
    // The permission is used up by one exit, so a button still held cannot fire "BACK" again.
    m_bExitEnabled = false;
    // The event goes before the label, so that the race is told to end the rewind before the flow
    // is asked to leave the page.
    SendEvent("BACK_TO_GAME", ZUN::GVariant(), ZUN::CObjectId());
    FrontEnd::FireLabel(*this, "BACK");
}

void RewindController::Pause() { SendEvent("PAUSE", ZUN::GVariant(), ZUN::CObjectId()); }
void RewindController::ChangeCam() { SendEvent("CHANGE_CAMERA", ZUN::GVariant(), ZUN::CObjectId()); }
void RewindController::Backward()
{
    // Sent as an integer from 0 to 127, the only type HandleEvent reads as a strength.
    SendEvent("BACKWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubBackwardKey, kScrubBackwardDeviceInput)),
              ZUN::CObjectId());
}
void RewindController::Forward()
{
    SendEvent("FORWARD", ZUN::GVariant::FromInt(ReadScrubStrength(kScrubForwardKey, kScrubForwardDeviceInput)),
              ZUN::CObjectId());
}
