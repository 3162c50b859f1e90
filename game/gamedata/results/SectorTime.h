// One sector's time in seconds; -1 when the sector has no time.
#pragma once

#include "libs/genericlib/Metadata.h"

namespace GameData {

class SectorTime {
public:
    static constexpr float kNone = -1.0f;

    SectorTime() = default;
    explicit SectorTime(float seconds) { Set(seconds); }

    // Only a positive time is a time: zero, negatives and NaN all store "none".
    void Set(float seconds) { m_fSectorTime = seconds > 0.0f ? seconds : kNone; }
    void SetNone() { m_fSectorTime = kNone; }
    float Get() const { return m_fSectorTime; }

    ZUN_METADATA_DECLARE(SectorTime);

private:
    // Written as it comes by a lap's SetTimes, which copies stored sector times.
    friend class LapResults;
    float m_fSectorTime = kNone;
};

} // namespace GameData
