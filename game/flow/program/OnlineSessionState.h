// The state of the online session as the application and the window bridge ask it: 0 when
// there is no session (no online manager yet), 14 when a session has ended. The online
// manager installs its own answer when it exists.
#pragma once
#include <cstdint>

using OnlineSessionStateFn = int32_t (*)();

int32_t GetOnlineSessionState();
// Null: no online manager, state 0.
void SetOnlineSessionStateSource(OnlineSessionStateFn source);
// Neither 0 (none) nor 14 (ended).
bool IsOnlineSessionBusy();
