// The microsecond clock the game's countdowns and stopwatches read: the engine's performance
// counter, or a counter that tests move by hand so that time-outs run without waiting.
#pragma once
#include <cstdint>

class PerformanceClock {
public:
    // Microseconds of the performance counter (or of the hand-driven counter while one is
    // installed), in 64 bits: no wrap in the life of a process.
    static uint64_t NowMicroseconds();
    // The real clock's microseconds (or the hand-driven counter's while one is installed):
    // time-outs against the online service and other players read it, since a run at a fixed
    // frame time passes its frames' time faster or slower than they answer.
    static uint64_t WallMicroseconds();
    // The game's clock is the frame clock of a fixed-frame-time run, not the real one.
    static bool OnFrameClock();

    // Installs the hand-driven counter, starting at the given reading; the real counter
    // returns when it is removed. Meant for one test at a time.
    static void DriveByHand(uint64_t startMicroseconds = 1000000);
    static void StopDrivingByHand();
    static bool IsDrivenByHand();
    static void AdvanceMicroseconds(uint64_t us);
    static void AdvanceMilliseconds(uint64_t ms) { AdvanceMicroseconds(ms * 1000); }
};

// Drives the clock by hand for one scope (a test body or fixture).
class ScopedManualClock {
public:
    explicit ScopedManualClock(uint64_t startMicroseconds = 1000000) { PerformanceClock::DriveByHand(startMicroseconds); }
    ~ScopedManualClock() { PerformanceClock::StopDrivingByHand(); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    void AdvanceMs(uint64_t ms) { PerformanceClock::AdvanceMilliseconds(ms); }
    void AdvanceUs(uint64_t us) { PerformanceClock::AdvanceMicroseconds(us); }
};
