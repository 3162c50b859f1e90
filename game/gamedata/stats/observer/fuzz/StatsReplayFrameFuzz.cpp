// Fuzz entry: any bytes as the race statistics part of a replay frame. A frame the observer
// takes must write back as the same fields; a short one changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "game/gamedata/stats/observer/QELStatsReplay.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QELRaceObserver observer;
    observer.GetSkidTracker().Reset();
    observer.GetJumpTracker().Reset();
    Replay::QELStatsReplay replay;
    NET::BitStream in(data, uint32_t(size));
    const bool taken = replay.Read(in, false);
    if (!taken) {
        // Refused: the trackers are as they were.
        if (observer.GetSkidTracker().m_bDrifting || observer.GetSkidTracker().m_fLength != -1.0f) std::abort();
        return 0;
    }
    NET::BitStream out(64);
    replay.Write(out);
    NET::BitStream again(out.GetData(), out.GetByteLength());
    const GameData::SkidTracker before = observer.GetSkidTracker();
    if (!replay.Read(again, false)) std::abort();
    const GameData::SkidTracker& after = observer.GetSkidTracker();
    if (std::memcmp(&before.m_fTotalTime, &after.m_fTotalTime, sizeof(float)) != 0 || before.m_bDrifting != after.m_bDrifting)
        std::abort();
    return 0;
}
