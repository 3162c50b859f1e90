// What the game flow's replay module asks of the replay mode: start recording or playing,
// play forwards or backwards, seek, where it stands, and saving and loading replays.
#pragma once
#include <cstdint>

namespace Replay {

class ReplayModeInterface {
public:
    virtual ~ReplayModeInterface() = default;
    // Two calls: the first clears and arms, the second (when the race starts) runs.
    virtual void StartRecording() = 0;
    virtual void StartPlayback() = 0;
    virtual void PlayForward() = 0;
    virtual void PlayBackward() = 0;
    virtual void Seek(uint32_t frame) = 0;
    virtual uint32_t GetLastFrame() const = 0;
    virtual uint32_t GetCurrentFrame() const = 0;
    virtual uint32_t GetKeyFrameInterval() const = 0;
    // Kept for a query the modes never answer yes to.
    virtual bool IsReserved() const = 0;
    virtual bool IsPlayingForward() const = 0;
    virtual bool IsPlayingBackward() const = 0;
    virtual bool IsRecording() const = 0;
    // 0 when written; -1 when the file could not be made.
    virtual int32_t SaveReplay(const char* fileName) = 0;
    // 0 when read, or the replay file's refusal code; nothing changes on a refusal.
    virtual int32_t LoadReplay(const char* fileName) = 0;
};

} // namespace Replay
