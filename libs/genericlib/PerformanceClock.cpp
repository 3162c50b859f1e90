// The performance counter in microseconds, with the hand-driven stand-in for tests.
#include "libs/genericlib/PerformanceClock.h"

#include <atomic>

#include "platform/engine/Threads.h"

namespace {

std::atomic<bool> g_byHand{false};
std::atomic<uint64_t> g_handReading{0};

int64_t Frequency()
{
    static const int64_t frequency = [] {
        int64_t f = 0;
        if (!ZUN::QueryPerformanceFrequency(&f) || f <= 0) f = 1000000; // never divide by zero
        return f;
    }();
    return frequency;
}

} // namespace

uint64_t PerformanceClock::NowMicroseconds()
{
    if (g_byHand.load(std::memory_order_acquire)) return g_handReading.load(std::memory_order_acquire);
    int64_t count = 0;
    ZUN::QueryPerformanceCounter(&count);
    if (count < 0) count = 0;
    const int64_t f = Frequency();
    if (f == 1000000) return uint64_t(count);
    // Whole seconds and the rest apart, so that the product never overflows.
    return uint64_t(count / f) * 1000000u + uint64_t((count % f) * 1000000 / f);
}

void PerformanceClock::DriveByHand(uint64_t startMicroseconds)
{
    g_handReading.store(startMicroseconds, std::memory_order_release);
    g_byHand.store(true, std::memory_order_release);
}

void PerformanceClock::StopDrivingByHand() { g_byHand.store(false, std::memory_order_release); }

bool PerformanceClock::IsDrivenByHand() { return g_byHand.load(std::memory_order_acquire); }

void PerformanceClock::AdvanceMicroseconds(uint64_t us) { g_handReading.fetch_add(us, std::memory_order_acq_rel); }
