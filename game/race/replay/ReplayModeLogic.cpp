/*
 * Drives four replay controllers from the bits of a mode word shared with the rewind mode. Step
 * records the race into the main controller, plays it forwards, or shows a stretch of it in
 * reverse, and Interpolate then blends around the frame Step left. In forward play the main
 * controller's current frame is already one past the frame shown, and in backward play A's is one
 * before it, which explains the offsets of 1 and 2. The backward controllers swap roles by
 * swapping pointers: in backward play A holds the stretch shown and B the one before it. B is made
 * without rings and borrows them through AdoptRewindBuffers.
 */
#include "game/race/replay/ReplayModeLogic.h"

#include <utility>

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayModeBits.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/replay/RewindModeLogic.h"
#include "libs/gamelib/AbsRace.h"

namespace Replay {

namespace {

// Whether a controller holds a recorded frame.
bool HasRecorded(const ReplayController& c)
{
    // A last frame of 0 stands for nothing recorded, and a last frame below the first for an empty
    // stretch.
    return c.GetLastFrame() != 0 && c.GetLastFrame() >= c.GetFirstFrame();
}

// Frames are counted from 1; the arithmetic of key frames is done on signed values so that a
// frame before the first key frame rounds to the first one.
int64_t Frame(uint32_t f)
{
    return int64_t(f);
}

// Anything below 1 becomes frame 1, where a bare cast would turn -1 into 4294967295.
uint32_t ToFrame(int64_t f)
{
    return f < 1 ? 1u : uint32_t(f);
}

} // namespace

std::unique_ptr<ReplayModeLogic> ReplayModeLogic::Create(CAbsRace* race, uint32_t* modeWord,
                                                         const ReplaySettings& settings, std::string& error)
{
    std::unique_ptr<ReplayModeLogic> mode(new ReplayModeLogic(race, modeWord));
    // Each controller is made only when the one before it succeeded, so error keeps the first
    // reason and the single null check on m_pBackwardB covers all four.
    mode->m_pMain = settings.CreateController(ReplaySettings::kMain, race, true, error);
    if (mode->m_pMain) mode->m_pFine = settings.CreateController(ReplaySettings::kFine, race, true, error);
    if (mode->m_pFine) mode->m_pBackwardA = settings.CreateController(ReplaySettings::kBackward, race, true, error);
    if (mode->m_pBackwardA)
        mode->m_pBackwardB = settings.CreateController(ReplaySettings::kBackward, race, false, error);
    if (!mode->m_pBackwardB) return nullptr;
    return mode;
}

ReplayModeLogic::~ReplayModeLogic() = default;

int ReplayModeLogic::SlotIndex() const
{
    return m_pRace ? m_pRace->GetSchedulerSlotIndex() : 0;
}

void ReplayModeLogic::RaceStep()
{
    if (m_pRace) m_pRace->RunScheduledUpdates();
}

// Used before frames are recorded or run again outside the normal step, so that each starts at
// slot 0. The result must go back to Unsettle, which pauses the race again only if it was paused
// before.
bool ReplayModeLogic::Settle()
{
    if (!m_pRace) return false;
    const bool paused = m_pRace->IsPaused();
    m_pRace->SetPaused(false, 0);
    // A phase that runs no scheduled work never reaches the cycle's start: a cycle's worth
    // of steps at most.
    for (int guard = 0; SlotIndex() != 0 && guard < 1024; ++guard) RaceStep();
    return paused;
}

void ReplayModeLogic::Unsettle(bool wasPaused)
{
    if (wasPaused && m_pRace) m_pRace->SetPaused(true, 1);
}

void ReplayModeLogic::StartRecording()
{
    // The second call exchanges just the armed bit. The first call, below, replaces the whole
    // word, which also drops playback and rewind bits.
    if (*m_puMode & kModeRecordingArmed) {
        *m_puMode = (*m_puMode & ~uint32_t(kModeRecordingArmed)) | kModeRecording;
        return;
    }
    m_pMain->Reset();
    m_pFine->Reset();
    m_pBackwardA->Reset();
    if (m_pBackwardB->HasStateBuffers()) m_pBackwardB->Reset();
    *m_puMode = kModeRecordingArmed;
    // Makes the next Step wait for slot 0 again before it records.
    m_bAtStepBoundary = false;
}

void ReplayModeLogic::StartPlayback()
{
    if (*m_puMode & kModePlaybackArmed) {
        *m_puMode = (*m_puMode & ~uint32_t(kModePlaybackArmed)) | kModePlayingForward;
        return;
    }
    // The main controller is only moved to frame 1, not reset as in StartRecording, because it
    // holds the recording to be played.
    m_pMain->Seek(1);
    m_pFine->ResetToFrame(1);
    m_pBackwardA->Reset();
    if (m_pBackwardB->HasStateBuffers()) m_pBackwardB->Reset();
    m_bMoreFrames = true;
    *m_puMode = kModePlaybackArmed;
    m_bAtStepBoundary = false;
}

void ReplayModeLogic::PlayForward()
{
    if (*m_puMode & kModePlayingBackward)
        *m_puMode = (*m_puMode & ~uint32_t(kModePlayingBackward)) | kModePlayingForward;
}

void ReplayModeLogic::PlayBackward()
{
    if (*m_puMode & kModePlayingForward)
        *m_puMode = (*m_puMode & ~uint32_t(kModePlayingForward)) | kModePlayingBackward;
}

uint32_t ReplayModeLogic::GetLastFrame() const
{
    return m_pMain->GetLastFrame();
}

uint32_t ReplayModeLogic::GetCurrentFrame() const
{
    // During play the frame comes from m_pBackwardA, since backward play moves the main controller
    // to key frames for its own needs.
    return IsPlayingForward() || IsPlayingBackward() ? m_pBackwardA->GetCurrentFrame() : m_pMain->GetCurrentFrame();
}

uint32_t ReplayModeLogic::GetKeyFrameInterval() const
{
    return m_pMain->GetKeyFrameInterval();
}

bool ReplayModeLogic::IsPlayingForward() const
{
    return (*m_puMode & (kModePlaybackArmed | kModePlayingForward)) != 0;
}

bool ReplayModeLogic::IsPlayingBackward() const
{
    return (*m_puMode & kModePlayingBackward) != 0;
}

bool ReplayModeLogic::IsRecording() const
{
    return (*m_puMode & (kModeRecordingArmed | kModeRecording)) != 0;
}

int32_t ReplayModeLogic::SaveReplay(const char* fileName)
{
    CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    if (!settings) {
        m_lastError = "no race settings to keep with the replay";
        return ReplayController::kNotOpen;
    }
    // Only the main controller is saved; the other three are filled again from it during play.
    return m_pMain->Save(*settings, fileName, m_lastError);
}

int32_t ReplayModeLogic::LoadReplay(const char* fileName)
{
    CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    if (!settings) {
        m_lastError = "no race settings to read the replay into";
        return ReplayController::kNotOpen;
    }
    return m_pMain->Load(*settings, fileName, m_lastError);
}

bool ReplayModeLogic::Step()
{
    if (*m_puMode & kModeRecording) {
        // The wait for slot 0 happens once. After it m_bAtStepBoundary stays set and each
        // recording step is kept without looking at the slot.
        if (!m_bAtStepBoundary) {
            if (SlotIndex() != 0) return false;
            m_bAtStepBoundary = true;
        }
        m_pMain->RecordStep();
        return false;
    }
    if (*m_puMode & kModePlayingBackward) {
        BackwardStep();
        return true;
    }
    if (*m_puMode & kModePlayingForward) ForwardStep();
    return false;
}

void ReplayModeLogic::ForwardStep()
{
    ReplayController& main = *m_pMain;
    const int64_t k = Frame(main.GetKeyFrameInterval());
    if (m_bBackwardReady) {
        // Back from backward play: the main recording goes on from the frame shown.
        int64_t a = Frame(m_pBackwardA->GetCurrentFrame());
        m_bBackwardReady = false;
        main.Seek(m_pBackwardA->GetFirstFrame());
        main.StepForward();
        const int64_t kA = Frame(m_pBackwardA->GetKeyFrameInterval());
        // Goes to the key frame at or before a + 2, the next frame to show. With kA = 10 and a =
        // 24 that is 21.
        m_pBackwardA->Seek(ToFrame(kA * ((a + 1) / kA) + 1));
        // The frame on screen was a + 1, so forward play goes on at a + 2. The loop steps until
        // that frame, 26 in the example, has been passed.
        a += 2;
        while (a >= Frame(m_pBackwardA->GetCurrentFrame())) m_pBackwardA->StepForward();
        m_pBackwardA->Truncate(m_pBackwardA->GetLastFrame() + 1);
        main.Seek(ToFrame(a));
    }
    if (!m_bAtStepBoundary) {
        // Nothing is played before slot 0 is reached, and m_bMoreFrames stays true so that the
        // wait is not taken for the end of the recording.
        if (SlotIndex() != 0) {
            m_bMoreFrames = true;
            return;
        }
        m_bAtStepBoundary = true;
    }
    ReplayController& fine = *m_pFine;
    if (fine.GetFirstFrame() <= main.GetCurrentFrame() && main.GetCurrentFrame() <= fine.GetLastFrame()) {
        fine.Seek(main.GetCurrentFrame());
        fine.StepForward();
    }
    m_bMoreFrames = main.StepForward();
    // A hands over only when it spans a whole key-frame interval and main is past its end. With k
    // = 10 a stretch of 1 to 11 is long enough, one of 1 to 10 is not.
    if (HasRecorded(*m_pBackwardA) && m_pBackwardA->GetLastFrame() < main.GetCurrentFrame() &&
        Frame(m_pBackwardA->GetLastFrame()) - Frame(m_pBackwardA->GetFirstFrame()) >= k) {
        // The stretch shown backwards is behind: the other one takes over, refilled from the
        // frame the first ended at.
        std::swap(m_pBackwardA, m_pBackwardB);
        m_pBackwardA->ResetToFrame(m_pBackwardB->GetLastFrame());
        const bool paused = Settle();
        // Main returns to the last frame of the old stretch so that the new A can record it too.
        // Both then hold that frame and backward play crosses between them without a gap. One race
        // step brings the race to the frame after it.
        main.Seek(m_pBackwardB->GetLastFrame());
        main.StepForward();
        m_pBackwardA->RecordStep();
        RaceStep();
        Unsettle(paused);
        main.StepForward();
    }
    // The race now stands at f - 1. A records it only when that frame is next in line, while the
    // fine controller restarts there after a jump, so it takes in each frame shown.
    const uint32_t f = main.GetCurrentFrame();
    if (f == m_pBackwardA->GetCurrentFrame() + 1) m_pBackwardA->RecordStep();
    if (f != fine.GetCurrentFrame() + 1) fine.ResetToFrame(f - 1);
    fine.RecordStep();
}

void ReplayModeLogic::BackwardStep()
{
    ReplayController& main = *m_pMain;
    const int64_t k = Frame(main.GetKeyFrameInterval());
    int64_t a;
    // The next frame to show. Coming from forward play, main is one past the frame on screen: with
    // main at 57, frame 56 is shown and 55 comes next. Close to the start the result is held at 1.
    if (m_bBackwardReady) a = Frame(m_pBackwardA->GetCurrentFrame());
    else a = main.GetCurrentFrame() < 3 ? 1 : Frame(main.GetCurrentFrame()) - 2;

    // A recorded stretch that ends by frame k + 1 is the first of the race and has none before it
    // to swap to.
    if (!(HasRecorded(*m_pBackwardA) && Frame(m_pBackwardA->GetLastFrame()) <= k + 1) &&
        a < Frame(m_pBackwardA->GetFirstFrame())) {
        // The shown stretch is used up: the prepared one is shown next, from the frame
        // reached, and the one before it is prepared from its key frame.
        std::swap(m_pBackwardA, m_pBackwardB);
        m_pBackwardA->Seek(ToFrame(a));
        // With k = 10 and a shown stretch starting at 41, B restarts at 31; with one starting at
        // 11 it restarts at 1.
        m_pBackwardB->ResetToFrame(ToFrame(k * ((Frame(m_pBackwardA->GetFirstFrame()) - 2) / k) + 1));
    }
    if (!m_bBackwardReady) {
        m_pBackwardA->Seek(ToFrame(a));
        m_bBackwardReady = true;
    }
    ReplayController& A = *m_pBackwardA;
    ReplayController& B = *m_pBackwardB;
    // The stretch before reaches the shown one's first frame; two frames a step fill it
    // before the shown stretch's k frames are used up.
    for (int n = 0; n < 2 && Frame(A.GetFirstFrame()) >= k; ++n) {
        if (HasRecorded(B) && B.GetLastFrame() >= A.GetFirstFrame()) break;
        ExtendBackwardB();
    }
    m_bCanContinueBackward = m_pBackwardA->StepBackward();
    // A has run out, but play can go on if B holds the frame before a. With B holding 31 to 41 and
    // a = 41, frame 40 is there. A false result means that B was not filled far enough or that the
    // start is reached.
    if (!m_bCanContinueBackward)
        m_bCanContinueBackward = Frame(m_pBackwardB->GetFirstFrame()) <= a - 1 && a - 1 < Frame(m_pBackwardB->GetLastFrame());
}

void ReplayModeLogic::ExtendBackwardB()
{
    // One frame of the stretch before the shown one: its key frame from the main
    // recording, then each next frame run again from the one before it.
    ReplayController& main = *m_pMain;
    ReplayController& B = *m_pBackwardB;
    const uint32_t b = B.GetCurrentFrame();
    const bool paused = Settle();
    // An empty B takes its key frame from main. Otherwise frame b - 1 is restored from B first,
    // because the stretch shown in reverse has changed the race in the meantime, and one race step
    // turns it into frame b.
    if (!HasRecorded(B)) {
        main.Seek(b);
        main.StepForward();
    } else {
        B.Seek(b - 1);
        B.StepForward();
        RaceStep();
    }
    B.RecordStep();
    Unsettle(paused);
}

void ReplayModeLogic::Seek(uint32_t frame)
{
    ReplayController& main = *m_pMain;
    m_bBackwardReady = false;
    const int64_t k = Frame(main.GetKeyFrameInterval());
    const int64_t a = frame == 0 ? 1 : Frame(frame);
    // Playback is placed on the key frame at or before the frame asked for: with k = 10, frame 25
    // gives s = 21.
    const int64_t s = k * ((a - 1) / k) + 1;
    m_pBackwardA->ResetToFrame(ToFrame(s));
    m_pFine->ResetToFrame(ToFrame(s));

    // The stretch before the key frame, run again into the second backward controller.
    ReplayController& B = *m_pBackwardB;
    const bool paused = Settle();
    // The key frame before s, so 21 gives 11. For s = 1 the division of -1 by a larger k truncates
    // to 0, which makes s0 1 as well, and the loop below still records one frame.
    const int64_t s0 = k * ((s - 2) / k) + 1;
    main.Seek(ToFrame(s0));
    B.ResetToFrame(ToFrame(s0));
    const int64_t kB = Frame(B.GetKeyFrameInterval());
    // When s is not a key frame of B, the run goes on to B's next one: with s = 21 and kB = 8 it
    // ends at 25.
    const int64_t end = kB > 0 && (s - 1) % kB != 0 ? ((s - 1) / kB + 1) * kB + 1 : s;
    for (int64_t i = s0; i <= end; ++i) {
        main.StepForward();
        B.RecordStep();
        if (i != end) RaceStep();
    }
    Unsettle(paused);
    B.Seek(ToFrame(end));
    main.Seek(ToFrame(s));

    if (m_pRace && m_pRace->IsPaused()) {
        // A paused race shows the frame: it runs to the cycle's start and is shown there.
        m_pRace->SetPaused(false, 0);
        for (int guard = 0; SlotIndex() != 0 && guard < 1024; ++guard) RaceStep();
        int guard = 0;
        // The test comes after the body because the schedule already stands at slot 0; testing
        // first would end the loop before a cycle had run.
        do {
            main.StepForward();
            RaceStep();
        } while (SlotIndex() != 0 && ++guard < 1024);
        main.Seek(ToFrame(s));
        ForwardStep();
        m_pRace->Update(0, 0.0f, 0.0f);
        m_pRace->SetPaused(true, 1);
    }
}

void ReplayModeLogic::Interpolate(float t, bool recordNow)
{
    // After a switch from backward play m_bBackwardReady stays set until ForwardStep has
    // repositioned the controllers, and nothing is blended until then.
    if ((*m_puMode & kModePlayingForward) && !m_bBackwardReady && m_bAtStepBoundary && HasRecorded(*m_pFine)) {
        if (recordNow) m_pFine->RecordStep();
        m_pFine->BlendForward(m_pMain->GetCurrentFrame() - 1, t);
    } else if ((*m_puMode & kModePlayingBackward) && m_bBackwardReady) {
        m_pBackwardA->BlendBackward(m_pBackwardA->GetCurrentFrame() + 1, t);
    } else {
        return;
    }
    if (t > 0.0f && m_pRace) m_pRace->UpdateAnimators();
}

void ReplayModeLogic::TruncateRecording(uint32_t frame)
{
    m_pMain->Truncate(frame);
}

bool ReplayModeLogic::AdoptRewindBuffers(RewindModeLogic& rewind, std::string* error)
{
    std::string why;
    bool taken = true;
    // A and B trade places during play, so either may be the one without rings. When both have
    // them nothing moves and the answer is true.
    if (m_pBackwardB->HasStateBuffers()) {
        if (!m_pBackwardA->HasStateBuffers()) taken = m_pBackwardA->AdoptStateBuffers(rewind.GetHistory(), why);
    } else {
        taken = m_pBackwardB->AdoptStateBuffers(rewind.GetHistory(), why);
    }
    if (!taken && error) *error = "backward play cannot borrow the rewind history's rings: " + why;
    return taken;
}

} // namespace Replay
