// A connection's sending budget: bytes and datagrams per 50 ms slice of each second, the
// byte rate following the measured round trip and loss. A slice that overran carries the
// excess into the next one.
#pragma once
#include <cstdint>

#include "libs/genericlib/Stopwatch.h"

namespace NET {

class BandwidthLimiter {
public:
    static constexpr uint32_t kDefaultByteRate = 64000;
    static constexpr uint32_t kDefaultDatagramRate = 512;
    static constexpr uint32_t kMinimumByteRate = 10000;
    static constexpr uint32_t kSliceMs = 50;

    BandwidthLimiter() { Reset(); }

    void Reset();
    // Moves the second on by the time since the last call, opening a new slice when one
    // has begun.
    void Advance();
    // What the current slice still allows; negative once a carry-over exceeds it.
    int32_t GetDatagramAllowance() const;
    int32_t GetByteAllowance() const;
    void OnSent(uint32_t bytes, uint32_t datagrams);
    // Moves the byte rate toward 64000 × 50 / (interval × (1 + √loss)): a fifth of the way
    // up, a quarter of the way down, never below 10000.
    void AdjustRate(uint32_t pingIntervalMs, float lossRate);

    uint32_t GetByteRate() const { return m_uiByteRate; }
    uint32_t GetDatagramRate() const { return m_uiDatagramRate; }
    uint32_t GetSliceIndex() const { return m_uiSliceIndex; }
    uint32_t GetCarryOver() const { return m_uiCarryOver; }

private:
    uint32_t SliceByteLimit() const;
    void StartSlice();

    uint32_t m_uiByteRate = kDefaultByteRate;
    uint32_t m_uiDatagramRate = kDefaultDatagramRate;
    // Kept in microseconds so that frame times do not lose their fractions of a millisecond.
    uint64_t m_uiUsIntoSecond = 0;
    Stopwatch m_oClock;
    uint32_t m_uiCarryOver = 0;
    uint32_t m_uiSliceLength = kSliceMs;
    uint32_t m_uiSliceIndex = 0;
    uint32_t m_uiBytesInSlice = 0;
    uint32_t m_uiDatagramsInSlice = 0;
};

} // namespace NET
