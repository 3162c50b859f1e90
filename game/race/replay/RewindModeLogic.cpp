/*
 * Records the running race into a history controller and moves through that history during a
 * rewind. Requests only set bits in the shared mode word. Step carries them out in a fixed order:
 * start, change of direction, one frame of movement, leave. When no rewind is under way it records
 * a frame instead, and without the recording bit it does nothing. A player's rewind cuts the
 * history where the race resumes; an automatic one leaves it whole, and recording then waits until
 * RequestRewind or Reset clears the automatic flag.
 */
#include "game/race/replay/RewindModeLogic.h"

#include <algorithm>

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayModeBits.h"
#include "game/race/replay/ReplayModeLogic.h"
#include "game/race/replay/ReplaySettings.h"
#include "libs/gamelib/AbsRace.h"

namespace Replay {

namespace {

// Leave and Reset clear these together, so the recording and playback bits in the same word
// survive.
constexpr uint32_t kRewindBits =
    kModeRewindRequested | kModeLeaveRequested | kModeRewinding | kModeRewindBackward | kModeRewindForward;

// The race states before the start lights went out: nothing is kept of them.
constexpr int kBeforeLights = 1;
constexpr int kCountdown = 2;

} // namespace

std::unique_ptr<RewindModeLogic> RewindModeLogic::Create(CAbsRace* race, uint32_t* modeWord,
                                                         const ReplaySettings& settings, std::string& error)
{
    std::unique_ptr<RewindModeLogic> mode(new RewindModeLogic(race, modeWord));
    mode->m_pHistory = settings.CreateController(ReplaySettings::kRewind, race, true, error);
    if (!mode->m_pHistory) return nullptr;
    return mode;
}

RewindModeLogic::~RewindModeLogic() = default;

uint32_t RewindModeLogic::KeyInterval() const
{
    // At least 1, because the interval is used as a divisor.
    return std::max<uint32_t>(1, m_pHistory->GetKeyFrameInterval());
}

bool RewindModeLogic::IsRewinding() const
{
    return (*m_puMode & kModeRewinding) != 0;
}

bool RewindModeLogic::IsMovingBackward() const
{
    return (*m_puMode & kModeRewindBackward) != 0;
}

uint32_t RewindModeLogic::GetCurrentFrame() const
{
    return m_pHistory->GetCurrentFrame();
}

void RewindModeLogic::RequestRewindBy(uint32_t frames)
{
    if (IsRewinding()) return;
    m_bAutomatic = true;
    m_bResumeAtEnd = false;
    const uint32_t k = KeyInterval();
    // Rounded down to whole intervals: with k = 10, 25 frames become 20 and 9 become 0.
    m_uBackOffset = k * (frames / k);
    *m_puMode |= kModeRewindRequested;
}

void RewindModeLogic::RequestRewind()
{
    // Ignored during a rewind, so an automatic one has to leave before the player can take over.
    if (IsRewinding()) return;
    m_uBackOffset = 0;
    if (m_bAutomatic) {
        // The player takes over an automatic rewind: from the newest frame.
        m_bResumeAtEnd = true;
        m_bAutomatic = false;
    }
    *m_puMode |= kModeRewindRequested;
}

void RewindModeLogic::RequestLeave()
{
    if (IsRewinding()) *m_puMode |= kModeLeaveRequested;
}

void RewindModeLogic::MoveForward()
{
    if (!IsRewinding()) return;
    // Set only on a real reversal. The MoveForward that Step makes at the start of a rewind finds
    // no direction bit, so it causes no repositioning.
    if (*m_puMode & kModeRewindBackward) m_bDirectionSwitched = true;
    *m_puMode = (*m_puMode & ~uint32_t(kModeRewindBackward)) | kModeRewindForward;
}

void RewindModeLogic::MoveBackward()
{
    if (!IsRewinding()) return;
    if (*m_puMode & kModeRewindForward) m_bDirectionSwitched = true;
    *m_puMode = (*m_puMode & ~uint32_t(kModeRewindForward)) | kModeRewindBackward;
}

uint32_t RewindModeLogic::GetLength() const
{
    const uint32_t first = m_pHistory->GetFirstFrame(), last = m_pHistory->GetLastFrame();
    // Frames 11 to 51 give 40. An empty history gives 1, so the length can serve as a divisor.
    return last > first ? last - first : 1;
}

uint32_t RewindModeLogic::GetPosition() const
{
    return GetLength() == 1 ? 0 : m_pHistory->GetCurrentFrame() - m_pHistory->GetFirstFrame();
}

bool RewindModeLogic::IsHistoryFull() const
{
    return m_pHistory->IsAnyBufferFull();
}

bool RewindModeLogic::Step(uint32_t frame)
{
    if (!(*m_puMode & kModeRecording)) return false;
    ReplayController& history = *m_pHistory;
    const int64_t k = KeyInterval();
    if (*m_puMode & kModeRewindRequested) {
        if (!m_bAutomatic) ++m_uRewindsUsed;
        *m_puMode = (*m_puMode & ~uint32_t(kModeRewindRequested)) | kModeRewinding;
        MoveForward();
        // Starts from a key frame behind the present one, less the offset: with k = 10, frame 57
        // and an offset of 20, 51 becomes 31. Frame 51 itself counts from 41. The line below keeps
        // the start inside the history.
        int64_t s = k * ((int64_t(frame) - 2) / k) + 1 - int64_t(m_uBackOffset);
        if (s < int64_t(history.GetFirstFrame())) s = history.GetFirstFrame();
        if (m_bResumeAtEnd) {
            m_bResumeAtEnd = false;
            s = history.GetLastFrame();
        }
        history.Seek(uint32_t(std::max<int64_t>(s, 1)));
    }
    if (m_bDirectionSwitched) {
        Reposition();
        m_bDirectionSwitched = false;
    }
    if (*m_puMode & kModeRewindForward) {
        // At the newest frame a player's rewind waits, while an automatic one asks to leave; the
        // test further down acts on that in the same call.
        if (history.GetLastFrame() >= history.GetCurrentFrame()) history.StepForward();
        else if (m_bAutomatic) RequestLeave();
    } else if (*m_puMode & kModeRewindBackward) {
        if (history.GetCurrentFrame() >= history.GetFirstFrame()) history.StepBackward();
    }
    if (*m_puMode & kModeLeaveRequested) Leave();
    if (IsRewinding()) return true;
    // m_bAutomatic outlasts Leave, so after an automatic rewind the history is neither cut nor
    // extended here.
    if (m_bAutomatic) return false;
    const int type = m_pRace ? m_pRace->GetCurrentStateType() : 0;
    if (type == kBeforeLights || type == kCountdown) return false;
    // A frame that does not follow on from the history cuts it first. After a player's rewind
    // Leave has already made the cut, and m_bJustFinished keeps the frame passed in from making
    // another.
    if (!m_bJustFinished && frame != history.GetCurrentFrame()) history.Truncate(frame);
    history.RecordStep();
    return false;
}

void RewindModeLogic::Reposition()
{
    ReplayController& history = *m_pHistory;
    const int64_t k = KeyInterval();
    const int64_t current = history.GetCurrentFrame();
    // Forwards the frame shown is current - 1, backwards it is current + 1, so the next frame in
    // the new direction is two away.
    const int64_t a = (*m_puMode & kModeRewindForward) ? current + 2 : current - 2;
    // The target is kept between key frames inside the history: with k = 10 and frames 14 to 57,
    // lo is 21 and hi is 51.
    const int64_t lo = k * ((int64_t(history.GetFirstFrame()) - 2) / k + 1) + 1;
    const int64_t hi = k * ((int64_t(history.GetLastFrame()) - 1) / k) + 1;
    const int64_t to = a < lo ? lo : std::min(a, hi);
    history.Seek(uint32_t(std::max<int64_t>(to, 1)));
}

void RewindModeLogic::Leave()
{
    ReplayController& history = *m_pHistory;
    const int64_t k = KeyInterval();
    int64_t a = history.GetCurrentFrame();
    // The race goes on from a key frame: the one behind when moving backwards, the next one
    // ahead otherwise.
    if (*m_puMode & kModeRewindBackward) {
        // Stops one frame before a key frame, which is then the one shown: with k = 10, 37 steps
        // back to 30 and a becomes 31. In the other branch 35 steps on to 42 and a becomes 41.
        while (a > 0 && a % k != 0) {
            history.StepBackward();
            a = history.GetCurrentFrame();
        }
        a = a + 1;
    } else {
        while ((a - 2) % k != 0) {
            history.StepForward();
            a = history.GetCurrentFrame();
        }
        a = a - 1;
    }
    if (!m_bAutomatic) {
        history.Truncate(uint32_t(std::max<int64_t>(a, 1)));
        // Finishes the schedule's cycle so that live recording starts again at slot 0, giving up
        // after 1024 passes.
        for (int guard = 0; m_pRace && m_pRace->GetSchedulerSlotIndex() != 0 && guard < 1024; ++guard)
            m_pRace->RunScheduledUpdates();
        m_bJustFinished = true;
    }
    *m_puMode &= ~kRewindBits;
}

void RewindModeLogic::Interpolate(float t)
{
    // Until Step has repositioned the history, its current frame still belongs to the old
    // direction and the blend would be around the wrong frame.
    if (m_bDirectionSwitched) return;
    if (*m_puMode & kModeRewindForward) m_pHistory->BlendForward(m_pHistory->GetCurrentFrame() - 1, t);
    else if (*m_puMode & kModeRewindBackward) m_pHistory->BlendBackward(m_pHistory->GetCurrentFrame() + 1, t);
    else return;
    if (m_pRace) m_pRace->UpdateAnimators();
}

void RewindModeLogic::Reset()
{
    m_pHistory->Reset();
    m_bJustFinished = m_bDirectionSwitched = m_bAutomatic = m_bResumeAtEnd = false;
    m_uRewindsUsed = 0;
    *m_puMode &= ~kRewindBits;
}

bool RewindModeLogic::AdoptReplayBuffers(ReplayModeLogic& replay, std::string* error)
{
    // Takes back the rings that AdoptRewindBuffers lent out, from whichever controller is now B. A
    // history that still has its rings counts as success.
    if (m_pHistory->HasStateBuffers()) return true;
    std::string why;
    if (m_pHistory->AdoptStateBuffers(replay.GetBackwardB(), why)) return true;
    if (error) *error = "the rewind history cannot take its rings back: " + why;
    return false;
}

} // namespace Replay
