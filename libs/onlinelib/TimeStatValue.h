// A time-attack entry of the leaderboards as one unsigned 64-bit value: higher ranks higher,
// so the time is stored inverted, beside the vehicle, the driver, the entry's kind and the
// date it was set.
#pragma once
#include <cstdint>

namespace ONLINE {

struct TimeStatValue {
    static constexpr uint32_t kTimeMask = 0xFFFFFF;
    static constexpr uint32_t kNoVehicle = 127;
    static constexpr uint32_t kNoDriver = 511;
    // The kind a time-attack upload writes.
    static constexpr uint32_t kKindTimeAttack = 3;

    float m_fTime = 0.0f;         // seconds
    uint32_t m_uiVehicle = kNoVehicle; // index in the vehicle list
    uint32_t m_uiDriver = kNoDriver;   // index in the driver list
    uint32_t m_uiKind = 0;        // 3 bits
    uint32_t m_uiDay = 0;         // 1..31
    uint32_t m_uiMonth = 0;       // 1..12
    uint32_t m_uiYear = 2010;     // 2010..2025 kept; earlier years as 2010
    uint32_t m_uiFlag = 0;        // one bit of the recorded race

    // The time in whole milliseconds as stored (rounded to the nearest, 24 bits).
    static uint32_t Milliseconds(float seconds);
    uint64_t Pack() const;
    static TimeStatValue Unpack(uint64_t value);
    // The date's 13 bits: day, then month, then year - 2010.
    uint32_t PackedDate() const;
};

} // namespace ONLINE
