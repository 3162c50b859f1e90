/*
 * Keeps one process-wide assertion hook in an atomic and calls it, if set, when a check fails.
 */
#include "platform/engine/Log.h"

#include <atomic>

namespace ZUN {

static std::atomic<AssertHookFn> g_hook{nullptr};

void AssertFailed(const char* where, const char* message)
{
    if (AssertHookFn h = g_hook.load()) h(where, message);
}

// Returns the former hook, so a test can put it back.
AssertHookFn SetAssertHook(AssertHookFn hook) { return g_hook.exchange(hook); }

} // namespace ZUN
