// The quality-assurance mode: testers see objects whose pictures have not arrived yet
// (drawn with what they were made with) instead of nothing. Off unless switched on.
#pragma once

bool IsQaModeEnabled();
void SetQaModeEnabled(bool on);
