/*
 * Turns the replay page's commands into calls on the VCR and the race it steps. Each playback
 * command sets the frozen display, then the direction and time factor, and last the race's pause
 * state. Jumps convert seconds to frames, have a static helper pick a frame beside a key frame,
 * pause, and then seek. The module keeps no playback state, so position, length and direction are
 * read from the VCR on each call.
 */
#include "game/flow/race/ReplayModule.h"

#include "game/flow/race/VCR.h"
#include "game/input/InputItemContainer.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

namespace {

// On failure returns null with the reason in error. On success the caller owns the object, which
// ReplayModule's destructor deletes.
Input::InputItemContainer* LoadActions(const char* file, std::string& error)
{
    if (!file) {
        error = "no actions file";
        return nullptr;
    }
    XmlMetadataSerializer loader;
    auto* actions =
        static_cast<Input::InputItemContainer*>(loader.LoadObject(file, Input::InputItemContainer::GetMetaClass()));
    if (!actions) error = std::string(file) + ": cannot be read" + (loader.GetError().empty() ? "" : ": " + loader.GetError());
    return actions;
}

} // namespace

ReplayModule::ReplayModule(VCR* vcr, const char* actionsFile) : m_pVcr(vcr)
{
    // Done in the body because m_pActions is declared before m_actionsError: in the initializer
    // list the loader could write to a string not yet constructed.
    m_pActions = LoadActions(actionsFile, m_actionsError);
}

ReplayModule::~ReplayModule() { MemDeleteObject(m_pActions); }

uint32_t ReplayModule::FramesPerSecond() { return uint32_t(1.0f / GetRaceStepLength()); }

void ReplayModule::SetLive(bool live)
{
    CAbsRace* race = m_pVcr->GetRace();
    race->SetFrozenDisplay(!live);
    if (!live) race->SyncVehicleGraphics();
}

void ReplayModule::Play()
{
    SetLive(true);
    // Drops a factor left over from PlayBackward or PlayForward with a speed.
    m_pVcr->ResetTimeFactor();
    m_pVcr->PlayForward();
    m_pVcr->GetRace()->SetPaused(false, 0);
}

void ReplayModule::Pause()
{
    SetLive(false);
    m_pVcr->GetRace()->SetPaused(true, CAbsRace::kPhasePaused);
}

void ReplayModule::PlayBackward(float x)
{
    SetLive(false);
    m_pVcr->PlayBackward();
    // A travel of 0.5 gives factor 1.0 and 0.25 gives 0.5625. Zero travel still creeps, since
    // SetTimeFactor clamps to at least 0.02.
    m_pVcr->SetTimeFactor(VCR::TimeFactorFromControl(x));
    m_pVcr->GetRace()->SetPaused(false, 0);
}

void ReplayModule::PlayForward(float x)
{
    SetLive(false);
    m_pVcr->PlayForward();
    m_pVcr->SetTimeFactor(VCR::TimeFactorFromControl(x));
    m_pVcr->GetRace()->SetPaused(false, 0);
}

// With k = 30 and n = 60, c = 130 goes back to 70 and lands on 61. From c = 125 it reaches 65,
// only 4 past 61, so it lands on 31.
uint32_t ReplayModule::SkipBackTarget(uint32_t c, uint32_t n, uint32_t k)
{
    c = n < c ? c - n : 0;
    // Also keeps the division below away from a zero interval.
    if (c < 2 || k == 0) return 1;
    const uint32_t e = k * (c / k);
    uint32_t d = e + 1;
    // Within the first quarter after a key frame the jump goes one key frame further, so
    // that repeated jumps do not stick at the same key frame. Unsigned: a target above c
    // never qualifies.
    if (e >= 1 && c - d < k / 4) d -= k;
    return d;
}

uint32_t ReplayModule::SkipForwardTarget(uint32_t c, uint32_t n, uint32_t k, uint32_t last)
{
    if (k == 0) return last;
    uint32_t t = c + n;
    if (t > last - k) t = last - k;
    // Rounds up to the next key frame, plus one: c = 35, n = 20, k = 10, last = 100 gives t = 55
    // and frame 61.
    return k * (t / k + 1) + 1;
}

void ReplayModule::SkipBack(uint32_t seconds)
{
    const uint32_t c = m_pVcr->GetPlaybackFrame();
    if (c == 0) return;
    const uint32_t d = SkipBackTarget(c, seconds * FramesPerSecond(), m_pVcr->GetKeyFrameInterval());
    // Must come before Seek, which the VCR refuses during backward play unless the race is paused.
    Pause();
    m_pVcr->Seek(d);
}

void ReplayModule::SkipForward(uint32_t seconds)
{
    const uint32_t k = m_pVcr->GetKeyFrameInterval();
    const uint32_t c = m_pVcr->GetPlaybackFrame();
    const uint32_t last = m_pVcr->GetLastFrame();
    Pause();
    m_pVcr->Seek(SkipForwardTarget(c, seconds * FramesPerSecond(), k, last));
}

void ReplayModule::StartReplay()
{
    SetLive(true);
    // The second argument makes the VCR restart the replay at its end instead of pausing there.
    m_pVcr->StartReplay(true, true);
    m_pVcr->ResetTimeFactor();
    m_pVcr->GetRace()->SetPaused(false, 0);
}

// Backward play counts as not playing.
bool ReplayModule::IsPlaying() const { return m_pVcr->IsPlayingForward() && !m_pVcr->GetRace()->IsPaused(); }
bool ReplayModule::IsReplayFinished() const { return m_pVcr->IsReplayFinished(); }
bool ReplayModule::IsInPlaybackMode() const { return m_pVcr->IsInPlaybackMode(); }
uint32_t ReplayModule::GetLastFrame() const { return m_pVcr->GetLastFrame(); }
uint32_t ReplayModule::GetPlaybackFrame() const { return m_pVcr->GetPlaybackFrame(); }

bool ReplayModule::IsTimingStarted() const
{
    const CAbsRace* race = m_pVcr ? m_pVcr->GetRace() : nullptr;
    return race && race->GetRaceClock() > 0.0f;
}

void ReplayModule::NextCamera()
{
    CAbsRace* race = m_pVcr ? m_pVcr->GetRace() : nullptr;
    if (cameralib::CXR_CameraMng* cameras = race ? race->GetCameraManager() : nullptr) cameras->SelectNextCamera();
}

ZUN::CObjectId ReplayModule::GetCurrentCameraName() const
{
    const CAbsRace* race = m_pVcr ? m_pVcr->GetRace() : nullptr;
    cameralib::CXR_CameraMng* cameras = race ? race->GetCameraManager() : nullptr;
    const cameralib::CXR_Camera* shown = cameras ? cameras->GetActiveLeafCamera() : nullptr;
    return shown ? shown->GetNameId() : ZUN::CObjectId();
}
