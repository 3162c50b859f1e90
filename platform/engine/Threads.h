// Threads, locks, interlocked counters and clocks of the engine, over POSIX.
#pragma once
#include <cstdint>
#include <mutex>
#include <new>

namespace ZUN {

// A recursive lock with explicit set-up and tear-down, as the game's lock wrapper needs:
// it can sit in static storage, be initialised later and deleted once.
struct CRITICAL_SECTION {
    alignas(std::recursive_mutex) unsigned char storage[sizeof(std::recursive_mutex)];
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* cs, uint32_t spinCount);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
bool TryEnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);

// Interlocked operations on 32-bit counters; each returns the new value (Exchange and
// CompareExchange return the previous one).
int32_t InterlockedIncrement(int32_t* value);
int32_t InterlockedDecrement(int32_t* value);
int32_t InterlockedExchange(int32_t* value, int32_t exchange);
int32_t InterlockedCompareExchange(int32_t* value, int32_t exchange, int32_t comparand);

uint32_t GetCurrentThreadId();
void Sleep(uint32_t milliseconds);
// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t GetTickCount();
// A monotonic counter and its ticks per second.
bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);
// Replaces the counter's source (null: the clock again), so that what is drawn from the
// counter can be repeated; the frequency stays.
using PerformanceCounterSource = bool (*)(int64_t* count);
void SetPerformanceCounterSource(PerformanceCounterSource source);

} // namespace ZUN
