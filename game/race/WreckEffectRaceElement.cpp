/*
 * Plays a wreck sequence as a countdown in m_fRemaining, which is zero or more while it runs and
 * -1 while idle. Enter fetches the recording stepper and its rewind logic from the running
 * stepping host; without them Start still counts down, but with no rewind and no slowdown. Start
 * freezes the display, requests the rewind and switches the camera, then each Update sets the
 * stepper's time factor from the curve. End, reached from Update, Enter or Exit, undoes the
 * display, camera and time factor before it tells the handlers.
 */
#include "game/race/WreckEffectRaceElement.h"

#include "game/race/RaceStepController.h"
#include "game/race/RaceSteppingHost.h"
#include "game/race/SlowDownRaceElement.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/RewindModeLogic.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(WreckEffectRaceElement::Config, "WreckEffectraceElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("WreckEffectRaceElementConfig"));
    c.Member("BackInTimeSeconds", &WreckEffectRaceElement::Config::BackInTimeSeconds);
    c.Member("CrashSpeed", &WreckEffectRaceElement::Config::CrashSpeed);
    c.Member("FirstDuration", &WreckEffectRaceElement::Config::FirstDuration);
    c.Member("StillDuration", &WreckEffectRaceElement::Config::StillDuration);
    c.Member("SecondDuration", &WreckEffectRaceElement::Config::SecondDuration);
    c.Member("FirstExponent", &WreckEffectRaceElement::Config::FirstExponent);
    c.Member("SecondExponent", &WreckEffectRaceElement::Config::SecondExponent);
    c.Member("CameraName", &WreckEffectRaceElement::Config::CameraName);
}

uint64_t WreckEffectRaceElement::Config::GetClassId() const
{
    // Hashes the same string as the StructId in the metadata above, so the two have to change
    // together.
    static const uint64_t s_id = ZUN::Hash64("WreckEffectRaceElementConfig");
    return s_id;
}

RaceElement* WreckEffectRaceElement::Config::CreateElement() const
{
    return CreateRaceElement<WreckEffectRaceElement>();
}

// Handlers are not owned, so only their pointers are dropped; no handler is told here.
WreckEffectRaceElement::~WreckEffectRaceElement() { m_handlers.Clear(); }

const WreckEffectRaceElement::Config& WreckEffectRaceElement::Settings() const
{
    static const Config s_defaults;
    // A missing config, or one of another type, falls back to the member defaults, so callers
    // always get a valid reference.
    const auto* config = dynamic_cast<const Config*>(m_pConfig);
    return config ? *config : s_defaults;
}

void WreckEffectRaceElement::AddEndHandler(EndHandler* handler)
{
    if (!handler) return;
    // A handler is kept once however often it is added, so it is told once per sequence and one
    // removal is enough.
    for (EndHandler* h : m_handlers)
        if (h == handler) return;
    m_handlers.PushBack(handler);
}

void WreckEffectRaceElement::RemoveEndHandler(EndHandler* handler)
{
    for (size_t i = 0; i < m_handlers.Count(); ++i)
        if (m_handlers[i] == handler) {
            m_handlers.RemoveAt(i);
            return;
        }
}

void WreckEffectRaceElement::Start()
{
    if (IsRunning()) return;
    const Config& c = Settings();
    m_fRemaining = c.FirstDuration + c.StillDuration + c.SecondDuration;
    if (m_pRace) {
        m_pRace->SetFrozenDisplay(true);
        m_pRace->SyncVehicleGraphics();
    }
    // Adding 0.5 before the cast rounds to the nearest whole step: 2 seconds at a step of 0.01
    // would give 200.
    if (m_pRewind) m_pRewind->RequestRewindBy(uint32_t(c.BackInTimeSeconds / GetRaceStepLength() + 0.5f));
    ShowWreckCamera(c.CameraName);
    if (RaceSteppingHost* controller = RaceSteppingHost::GetRunning()) controller->SetWreckEffectActive(true);
}

void WreckEffectRaceElement::ShowWreckCamera(const ZUN::TString& name)
{
    // Cleared first, so that every early return below leaves RestoreCamera with nothing to switch
    // back.
    m_pCameraBefore = nullptr;
    cameralib::CXR_CameraMng* cameras = m_pRace && !name.empty() ? m_pRace->GetCameraManager() : nullptr;
    cameralib::CXR_Camera* wreck = cameras ? cameras->FindCamera(name.c_str()) : nullptr;
    if (!wreck || !wreck->IsCameraSet()) return;
    // The camera the player raced with comes back when the sequence ends.
    m_pCameraBefore = cameras->GetActiveLeafCamera();
    cameralib::CXR_CameraSet::SelectPath(wreck);
}

void WreckEffectRaceElement::RestoreCamera()
{
    cameralib::CXR_Camera* before = m_pCameraBefore;
    m_pCameraBefore = nullptr;
    // The race's cameras may have gone with their race since the sequence began.
    if (before && m_pRace && m_pRace->GetCameraManager()) cameralib::CXR_CameraSet::SelectPath(before);
}

void WreckEffectRaceElement::Update(float)
{
    if (!IsRunning()) return;
    const Config& c = Settings();
    const float total = c.FirstDuration + c.StillDuration + c.SecondDuration;
    // The last argument is the time elapsed, 0 on the first update. The curve's s then blends
    // between CrashSpeed and full speed: with CrashSpeed 0.1, s = 1 gives 1.0, s = 0.5 gives 0.55
    // and s = 0 gives 0.1.
    const auto p = SlowDownRaceElement::SpeedCurve(c.FirstDuration, c.StillDuration, c.SecondDuration, c.FirstExponent,
                                                   c.SecondExponent, total - m_fRemaining);
    // Below the replay speeds' floor: the crash speed is the effect's own.
    if (m_pRecordingStepper) m_pRecordingStepper->SetTimeFactorUnclamped((1.0f - c.CrashSpeed) * p.s + c.CrashSpeed);
    // The length is fixed whatever dt is passed, so the default 4 seconds take about 120 updates.
    m_fRemaining -= kUpdateLength;
    if (m_fRemaining < 0.0f) End();
}

void WreckEffectRaceElement::End()
{
    // Set before the handlers are told, so they see the sequence as finished and one of them may
    // call Start again.
    m_fRemaining = -1.0f;
    if (m_pRecordingStepper) m_pRecordingStepper->SetTimeFactorUnclamped(1.0f);
    RestoreCamera();
    if (m_pRace) m_pRace->SetFrozenDisplay(false);
    if (RaceSteppingHost* controller = RaceSteppingHost::GetRunning()) controller->SetWreckEffectActive(false);
    m_params.element = this;
    // A handler may remove itself while told.
    for (size_t i = m_handlers.Count(); i-- > 0;)
        if (i < m_handlers.Count()) m_handlers[i]->OnWreckSequenceEnd(m_params);
}

void WreckEffectRaceElement::Enter(const RaceTransitionContext&)
{
    // Has to come before the pointers below are replaced, so that the stepper that was slowed gets
    // its normal time factor back.
    if (IsRunning()) End();
    m_fRemaining = -1.0f;
    const RaceSteppingHost* controller = RaceSteppingHost::GetRunning();
    m_pRecordingStepper = controller ? controller->GetRecordingStepController() : nullptr;
    // A stepper can only have come from a non-null controller, so testing it covers both.
    m_pRewind = m_pRecordingStepper ? controller->GetRecordingRewindLogic() : nullptr;
}

void WreckEffectRaceElement::Exit(const RaceTransitionContext&)
{
    // Leaving in mid-sequence still restores the display, camera and time factor and tells the
    // handlers.
    if (IsRunning()) End();
    m_fRemaining = -1.0f;
}
