// What the game flow's rewind module asks of the rewind mode: rewind, move through the
// history, leave, and where in the history the race is.
#pragma once
#include <cstdint>

namespace Replay {

class RewindModeInterface {
public:
    virtual ~RewindModeInterface() = default;
    // An automatic rewind that starts this many frames (whole key-frame intervals) back.
    virtual void RequestRewindBy(uint32_t frames) = 0;
    // The player's rewind.
    virtual void RequestRewind() = 0;
    virtual void RequestLeave() = 0;
    virtual void MoveForward() = 0;
    virtual void MoveBackward() = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetLength() const = 0;
    virtual bool IsHistoryFull() const = 0;
    virtual uint32_t GetRewindCount() const = 0;
};

} // namespace Replay
