// The game's clocks stepped by a flow test: the tick count (milliseconds, from 1000) and the
// performance counter (microseconds, from 0) read what the test sets, for as long as the
// clocks object lives.
#pragma once
#include <cstdint>

#include "platform/engine/ClockAdvance.h"
#include "platform/engine/Threads.h"

namespace FlowTest {

inline uint32_t g_tick = 1000;
inline int64_t g_micros = 0;

inline uint32_t SteppedTick() { return g_tick; }
inline bool SteppedCounter(int64_t* count)
{
    int64_t frequency = 1;
    ZUN::QueryPerformanceFrequency(&frequency);
    *count = g_micros * frequency / 1000000;
    return true;
}

struct SteppedClocks {
    SteppedClocks()
    {
        g_tick = 1000;
        g_micros = 0;
        ZUN::SetTickCountSource(&SteppedTick);
        ZUN::SetPerformanceCounterSource(&SteppedCounter);
    }
    ~SteppedClocks()
    {
        ZUN::SetTickCountSource(nullptr);
        ZUN::SetPerformanceCounterSource(nullptr);
    }
    SteppedClocks(const SteppedClocks&) = delete;
    SteppedClocks& operator=(const SteppedClocks&) = delete;
    // One frame of 40 ms on both clocks.
    void Step()
    {
        g_tick += 40;
        g_micros += 40000;
    }
};

} // namespace FlowTest
