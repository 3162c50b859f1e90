#include "libs/gamelib/RaceGraphicsSetUp.h"

#include <atomic>

namespace RaceConstruction {

namespace {

// Installed on the main thread, read by the set-up step on the worker.
std::atomic<RaceGraphicsSetUp*> s_installed{nullptr};

} // namespace

void RaceGraphicsSetUp::Install(RaceGraphicsSetUp* setUp) { s_installed.store(setUp, std::memory_order_release); }

RaceGraphicsSetUp* RaceGraphicsSetUp::GetInstalled() { return s_installed.load(std::memory_order_acquire); }

} // namespace RaceConstruction
