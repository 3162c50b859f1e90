/*
 * Keeps one global pointer to the published race host, without owning it.
 */
#include "game/race/RaceSteppingHost.h"

namespace {

RaceSteppingHost* g_running = nullptr;

} // namespace

RaceSteppingHost* RaceSteppingHost::GetRunning() { return g_running; }

void RaceSteppingHost::Publish(RaceSteppingHost* host) { g_running = host; }

void RaceSteppingHost::Withdraw(const RaceSteppingHost* host)
{
    // A host published later stays in place when an earlier one withdraws.
    if (g_running == host) g_running = nullptr;
}
