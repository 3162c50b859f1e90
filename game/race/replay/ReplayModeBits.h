// The bits of the mode word that the recording step controller owns and the replay and
// rewind modes share.
#pragma once
#include <cstdint>

namespace Replay {

enum ReplayModeBits : uint32_t {
    kModePlaybackArmed = 0x01,
    kModeRecordingArmed = 0x02,
    kModeRecording = 0x04,
    kModePlayingForward = 0x08,
    kModePlayingBackward = 0x10,
    kModeRewindRequested = 0x20,
    kModeRewinding = 0x40,
    kModeRewindForward = 0x80,
    kModeRewindBackward = 0x100,
    kModeLeaveRequested = 0x200,
};

} // namespace Replay
