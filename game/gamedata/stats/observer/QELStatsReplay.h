// The race observer's skid and jump state in each replay frame, so that a rewind goes on from
// a frame with the statistics as they stood then.
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"

namespace Replay {

class QELStatsReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    // The current race observer's trackers; nothing without one.
    void Write(NET::BitStream& stream) override;
    // False, with the trackers untouched, when the frame is short.
    bool Read(NET::BitStream& stream, bool catchUp) override;
    ZUN_METADATA_DECLARE(QELStatsReplay);
};

} // namespace Replay
