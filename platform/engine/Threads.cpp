#include "platform/engine/Threads.h"

#include "platform/engine/ClockAdvance.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <sys/syscall.h>
#include <unistd.h>

namespace ZUN {

static std::recursive_mutex* Mutex(CRITICAL_SECTION* cs)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage));
}

void InitializeCriticalSection(CRITICAL_SECTION* cs) { new (cs->storage) std::recursive_mutex(); }
void InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* cs, uint32_t) { InitializeCriticalSection(cs); }
void DeleteCriticalSection(CRITICAL_SECTION* cs) { Mutex(cs)->~recursive_mutex(); }
void EnterCriticalSection(CRITICAL_SECTION* cs) { Mutex(cs)->lock(); }
bool TryEnterCriticalSection(CRITICAL_SECTION* cs) { return Mutex(cs)->try_lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* cs) { Mutex(cs)->unlock(); }

int32_t InterlockedIncrement(int32_t* v) { return __atomic_add_fetch(v, 1, __ATOMIC_SEQ_CST); }
int32_t InterlockedDecrement(int32_t* v) { return __atomic_sub_fetch(v, 1, __ATOMIC_SEQ_CST); }
int32_t InterlockedExchange(int32_t* v, int32_t x) { return __atomic_exchange_n(v, x, __ATOMIC_SEQ_CST); }
int32_t InterlockedCompareExchange(int32_t* v, int32_t x, int32_t cmp)
{
    __atomic_compare_exchange_n(v, &cmp, x, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return cmp;
}

uint32_t GetCurrentThreadId()
{
    // Asked on every buffered read while a loading screen runs: the kernel is asked once per
    // thread, since a thread keeps its id for life.
    thread_local const uint32_t t_id = uint32_t(::syscall(SYS_gettid));
    return t_id;
}

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
std::atomic<PerformanceCounterSource> s_counterSource{nullptr};
std::atomic<int64_t> s_clockAdvance{0}; // microseconds
std::atomic<TickCountSource> s_tickSource{nullptr};
std::atomic<bool> s_frameClock{false};
// Where the frame clock starts: 2^50 microseconds (some 35 years of uptime), past any
// reading of the real clock, and a whole number of milliseconds.
constexpr int64_t kFrameClockStart = int64_t(1) << 50;

// The clocks' reading: the real clock's, or the frame clock's start, plus what the main loop
// added.
std::chrono::steady_clock::duration ClockReading()
{
    using namespace std::chrono;
    const steady_clock::duration base =
        s_frameClock.load() ? duration_cast<steady_clock::duration>(microseconds(kFrameClockStart))
                            : steady_clock::now().time_since_epoch();
    return base + duration_cast<steady_clock::duration>(microseconds(s_clockAdvance.load()));
}
} // namespace

void SetTickCountSource(TickCountSource source) { s_tickSource.store(source); }

void SetFrameClock(bool on) { s_frameClock.store(on); }

bool IsFrameClock() { return s_frameClock.load(); }

int64_t RealClockMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void AdvanceClocks(int64_t microseconds)
{
    if (microseconds > 0) s_clockAdvance.fetch_add(microseconds);
}

int64_t GetClockAdvance() { return s_clockAdvance.load(); }

uint32_t GetTickCount()
{
    if (TickCountSource source = s_tickSource.load()) return source();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(ClockReading()).count());
}

void SetPerformanceCounterSource(PerformanceCounterSource source) { s_counterSource.store(source); }

bool QueryPerformanceCounter(int64_t* count)
{
    if (!count) return false;
    if (PerformanceCounterSource source = s_counterSource.load()) return source(count);
    *count = ClockReading().count();
    return true;
}

bool QueryPerformanceFrequency(int64_t* frequency)
{
    if (!frequency) return false;
    using P = std::chrono::steady_clock::period;
    *frequency = int64_t(P::den / P::num);
    return true;
}

} // namespace ZUN
