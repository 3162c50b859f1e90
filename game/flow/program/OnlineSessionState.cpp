/*
 * Asks the installed function afresh on each query; no state is kept here.
 */
#include "game/flow/program/OnlineSessionState.h"

namespace {
OnlineSessionStateFn g_sessionStateSource = nullptr;
} // namespace

int32_t GetOnlineSessionState() { return g_sessionStateSource ? g_sessionStateSource() : 0; }

void SetOnlineSessionStateSource(OnlineSessionStateFn source) { g_sessionStateSource = source; }

bool IsOnlineSessionBusy()
{
    const int32_t state = GetOnlineSessionState();
    // State 5, say, counts as busy; 0 and 14 do not.
    return state != 0 && state != 14;
}
