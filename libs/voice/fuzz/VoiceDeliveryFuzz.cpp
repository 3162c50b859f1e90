// Voice from another player: any bytes go to the playback ring, which takes whole packets of
// at most 128 bytes and drops the rest of a delivery from a broken packet on.
#include <cstddef>
#include <cstdint>

#include "libs/voice/GSVoiceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameSpy::GSVoiceManager manager;
    manager.ResetRings();
    uint32_t used = 0;
    // Fed in two halves, the way a backlog is played over two steps.
    const uint32_t half = uint32_t(size / 2);
    used += manager.QueuePlayback(data, half, 1);
    used += manager.QueuePlayback(data + half, uint32_t(size) - half, 1);
    if (used > size) __builtin_trap();
    return 0;
}
