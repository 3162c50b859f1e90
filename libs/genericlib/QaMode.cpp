// The quality-assurance switch.
#include "libs/genericlib/QaMode.h"

#include <atomic>

namespace {
// Relaxed access keeps the flag itself atomic but orders no other memory around it.
std::atomic<bool> s_qaMode{false};
}

bool IsQaModeEnabled() { return s_qaMode.load(std::memory_order_relaxed); }

void SetQaModeEnabled(bool on) { s_qaMode.store(on, std::memory_order_relaxed); }
