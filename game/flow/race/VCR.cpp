#include "game/flow/race/VCR.h"

#include <algorithm>

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayModeBits.h"
#include "game/race/replay/ReplayModeLogic.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/replay/RewindModeLogic.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/Memory.h"

using namespace Replay;

namespace {

// The race state type of the start lights' count-down.
constexpr int kCountdownStateType = 2;

} // namespace

VCR::VCR(CAbsRace* race, ReplaySettings* settings) : FixedStepController(race), m_pSettings(settings)
{
    if (!m_pSettings) m_pSettings = ReplaySettings::Load(kReplaySettingsFile, m_error);
    if (!m_pSettings || !race) {
        if (m_error.empty()) m_error = "no race to record";
        return;
    }
    m_pReplay = ReplayModeLogic::Create(race, &m_uModeFlags, *m_pSettings, m_error);
    if (m_pReplay) m_pRewind = RewindModeLogic::Create(race, &m_uModeFlags, *m_pSettings, m_error);
    if (!m_pRewind) {
        m_pReplay.reset();
        return;
    }
    // Armed now; the count-down starts the recording. A race whose count-down began before
    // the recorder was made (the count-down is its first state) starts it at once.
    m_pReplay->StartRecording();
    m_pRewind->AdoptReplayBuffers(*m_pReplay);
    if (race->GetCurrentStateType() == kCountdownStateType) {
        m_pReplay->StartRecording();
        m_pRewind->Reset();
    }
    if (!m_link.SetPublisher(race->GetLifeCycleEventsPublisher())) m_error = "the race takes no more life-cycle observers";
}

VCR::~VCR()
{
    m_link.Detach();
    // The modes go before the settings that own their recordables.
    m_pRewind.reset();
    m_pReplay.reset();
    MemDeleteObject(m_pSettings);
}

void VCR::Step(bool& complete)
{
    if (m_pRace->GetSchedulerSlotIndex() == 0) m_pRace->FixedStep();
    if (!m_pReplay) {
        m_pRace->SetBackwardPlayback(false);
        complete = m_pRace->RunScheduledUpdates();
        return;
    }
    if (m_pRewind->Step(m_pReplay->GetCurrentFrame())) {
        m_pRace->SetBackwardPlayback((m_uModeFlags & kModeRewindBackward) != 0);
        complete = m_pRace->UpdateAnimators();
        return;
    }
    if (m_pRewind->HasJustFinished()) {
        // The race goes on from the frame the player chose: the recording after it is cut.
        m_pReplay->TruncateRecording(m_pRewind->GetCurrentFrame() - 1);
        m_pRewind->ClearJustFinished();
    }
    if (m_pReplay->Step()) {
        m_pRace->SetBackwardPlayback((m_uModeFlags & kModePlayingBackward) != 0);
        complete = m_pRace->UpdateAnimators();
        return;
    }
    if (m_bPlaybackMode && m_pReplay->IsPlayingForward() && !m_pReplay->HasMoreFrames() && !m_bReplayFinished) {
        EndReplay();
    }
    m_pRace->SetBackwardPlayback(false);
    complete = m_pRace->RunScheduledUpdates();
}

void VCR::Interpolate(float fraction, bool stepped)
{
    if (!m_pReplay) return;
    m_pReplay->Interpolate(fraction, stepped);
    if (fraction > 0.0f) m_pRewind->Interpolate(fraction);
}

void VCR::SetTimeFactor(float factor) { m_fTimeFactor = std::clamp(factor, kMinTimeFactor, kMaxTimeFactor); }

float VCR::TimeFactorFromControl(float x)
{
    const float m = kMaxTimeFactor;
    x = std::clamp(x, 0.0f, 1.0f);
    return (2.0f * m - 4.0f) * x * x + (4.0f - m) * x;
}

void VCR::PlayForward()
{
    if (m_pReplay) m_pReplay->PlayForward();
}

void VCR::PlayBackward()
{
    if (m_pReplay) m_pReplay->PlayBackward();
}

bool VCR::IsRecording() const { return m_pReplay && m_pReplay->IsRecording(); }
bool VCR::IsPlayingForward() const { return m_pReplay && m_pReplay->IsPlayingForward(); }
uint32_t VCR::GetLastFrame() const { return m_pReplay ? m_pReplay->GetLastFrame() : 0; }
uint32_t VCR::GetPlaybackFrame() const { return m_pReplay ? m_pReplay->GetCurrentFrame() : 0; }
uint32_t VCR::GetKeyFrameInterval() const { return m_pReplay ? m_pReplay->GetKeyFrameInterval() : 1; }

bool VCR::IsBusy() const
{
    if (!m_pReplay) return false;
    return m_pReplay->IsPlayingBackward() || (m_pReplay->IsRecording() && m_pRewind->IsRewinding());
}

void VCR::Seek(uint32_t frame)
{
    if (!m_pReplay || IsRecording()) return;
    if (IsBusy() && !m_pRace->IsPaused()) return;
    m_pReplay->Seek(frame);
}

void VCR::StartReplay(bool fromStart, bool loopAtEnd)
{
    if (!m_pReplay) return;
    // Backward play runs in the rings the rewind history used while racing.
    m_pReplay->AdoptRewindBuffers(*m_pRewind);
    m_uFromStart = fromStart ? 1 : 0;
    m_bLoopAtEnd = loopAtEnd ? 1 : 0;
    m_bPlaybackMode = true;
    RestartReplay();
}

void VCR::RestartReplay()
{
    if (!m_pReplay) return;
    m_bReplayFinished = 0;
    // Armed and started at once: the replay runs from its first frame without a count-down.
    m_pReplay->StartPlayback();
    m_pReplay->StartPlayback();
}

void VCR::EndReplay()
{
    if (m_pReplay) m_pReplay->PlayForward();
    m_bReplayFinished = 1;
    if (m_bLoopAtEnd) RestartReplay();
    else m_pRace->SetPaused(true, CAbsRace::kPhasePaused);
    ResetTimeFactor();
    m_pRace->SetFrozenDisplay(false);
    m_fAccumulator = 0.0f;
}

void VCR::ArmRecording()
{
    if (!m_pReplay) return;
    m_bPlaybackMode = false;
    m_bReplayFinished = 0;
    if (m_uModeFlags & kModeRecordingArmed) return;
    // From playback or an earlier recording: the rings come back and the recording waits for
    // the count-down.
    m_pRewind->AdoptReplayBuffers(*m_pReplay);
    m_pReplay->StartRecording();
    m_pRewind->Reset();
}

void VCR::ResyncObservers() { ArmRecording(); }

void VCR::ObserverDelegate::OnCountdownStarted()
{
    VCR& vcr = *m_pVcr;
    if (!vcr.m_pReplay) return;
    if (vcr.m_uModeFlags & kModeRecordingArmed) {
        vcr.m_pReplay->StartRecording();
        vcr.m_pRewind->Reset();
    } else if (vcr.m_uModeFlags & kModePlaybackArmed) {
        vcr.m_pReplay->StartPlayback();
    }
}

void VCR::ObserverDelegate::OnRaceFinished()
{
    // The recording ends with the race: the replay is what was driven.
    m_pVcr->m_uModeFlags &= ~uint32_t(kModeRecording);
}

void VCR::ObserverDelegate::OnRaceRestart() { m_pVcr->ArmRecording(); }

void VCR::ObserverDelegate::OnFlowRestarted() { m_pVcr->ArmRecording(); }
