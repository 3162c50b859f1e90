// The clocks of a main loop that steps a fixed frame time, and a stepped tick count for
// tests: what GetTickCount and QueryPerformanceCounter (Threads.h) add to the real clock.
#pragma once
#include <cstdint>

namespace ZUN {

// Moves GetTickCount and the counter (when it reads the clock) forward by that many
// microseconds, for good: a main loop stepping a fixed frame time keeps the clocks at least
// at the pace of the frames it has run, so that waits measured on them (legal screens,
// minimum loading times) end after as many frames as they would at that frame rate.
void AdvanceClocks(int64_t microseconds);
int64_t GetClockAdvance();
// The frame clock: GetTickCount and the counter read a fixed start plus what AdvanceClocks
// has added, nothing of the real clock, so that a headless run at a fixed frame time reads
// the same times in the same frames on every run however long its frames really took.
// Switched on before anything reads the clocks (the start lies beyond any reading of the
// real clock, so that a time taken before still lies in the past).
void SetFrameClock(bool on);
bool IsFrameClock();
// The real clock in microseconds, whatever the frame clock or the advances say: what time-outs
// against the online service and the other players count, since those answer in real time
// however fast or slow a run's frames pass.
int64_t RealClockMicroseconds();
// Replaces GetTickCount's source (null: the clock again), for tests that step it.
using TickCountSource = uint32_t (*)();
void SetTickCountSource(TickCountSource source);

} // namespace ZUN
