#include "libs/zunutils/MainThread.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {
// 0: none recorded. The hash of a thread id stands for it so that the value is atomic.
std::atomic<size_t> g_mainThread{0};

size_t CurrentThreadKey()
{
    const size_t key = std::hash<std::thread::id>()(std::this_thread::get_id());
    return key ? key : 1;
}
} // namespace

void RecordMainThread() { g_mainThread.store(CurrentThreadKey()); }

void ForgetMainThread() { g_mainThread.store(0); }

bool IsMainThread()
{
    const size_t recorded = g_mainThread.load();
    return recorded == 0 || recorded == CurrentThreadKey();
}
