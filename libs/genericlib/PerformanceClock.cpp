// The performance counter in microseconds, with the hand-driven stand-in for tests.
#include "libs/genericlib/PerformanceClock.h"

#include <atomic>

#include "libs/genericlib/TimeUtils.h"
#include "platform/engine/ClockAdvance.h"

namespace {

// While this is set, both clocks return g_handReading instead of their own counters.
std::atomic<bool> g_byHand{false};
std::atomic<uint64_t> g_handReading{0};

} // namespace

uint64_t PerformanceClock::NowMicroseconds()
{
    if (g_byHand.load(std::memory_order_acquire)) return g_handReading.load(std::memory_order_acquire);
    const int64_t us = GetTimeMicroseconds();
    // A negative reading becomes 0, since the cast would turn it into a huge unsigned time.
    return us > 0 ? uint64_t(us) : 0;
}

uint64_t PerformanceClock::WallMicroseconds()
{
    if (g_byHand.load(std::memory_order_acquire)) return g_handReading.load(std::memory_order_acquire);
    const int64_t us = ZUN::RealClockMicroseconds();
    return us > 0 ? uint64_t(us) : 0;
}

bool PerformanceClock::OnFrameClock() { return ZUN::IsFrameClock() && !IsDrivenByHand(); }

// The reading is stored before the flag: a thread that sees the flag set through its acquire load
// also sees the start value, not an older reading.
void PerformanceClock::DriveByHand(uint64_t startMicroseconds)
{
    g_handReading.store(startMicroseconds, std::memory_order_release);
    g_byHand.store(true, std::memory_order_release);
}

void PerformanceClock::StopDrivingByHand() { g_byHand.store(false, std::memory_order_release); }

bool PerformanceClock::IsDrivenByHand() { return g_byHand.load(std::memory_order_acquire); }

// Adds even while the hand-driven counter is not installed, but the next DriveByHand overwrites
// the sum.
void PerformanceClock::AdvanceMicroseconds(uint64_t us) { g_handReading.fetch_add(us, std::memory_order_acq_rel); }
