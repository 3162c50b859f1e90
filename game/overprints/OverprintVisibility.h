// Whether the in-race overprints (the HUD) are drawn: a show count, 1 at start, drawn while
// above 0. Everything that hides the overprints takes one from it and gives it back when it
// shows them again, so nested hides (a pause over a finish line) undo in any order. The
// restore mark says the overprints were hidden to be shown again later: at the first
// rendered frame of a started race, or when the finish line's scene has gone.
#pragma once
#include <cstdint>

namespace Overprints {

inline constexpr int32_t kInitialShowCount = 1;

// Shows (true: +1) or hides (false: -1) the overprints; returns the new count.
int32_t IncrementOnlineModalCount(bool show);
int32_t GetShowCount();
bool AreShown();

bool IsRestoreMarkSet();
void SetRestoreMark(bool set);

// Count back to 1, mark clear (a new process, or a test starting afresh).
void ResetVisibility();

} // namespace Overprints
