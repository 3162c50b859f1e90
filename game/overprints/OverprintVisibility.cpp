/*
 * Holds the HUD's show count and restore mark, two independent values that only a reset changes
 * together.
 */
#include "game/overprints/OverprintVisibility.h"

namespace Overprints {

namespace {
// Main thread only, like everything of the HUD.
int32_t g_showCount = kInitialShowCount;
bool g_restoreMark = false;
} // namespace

int32_t IncrementOnlineModalCount(bool show)
{
    // Not clamped: two hides take 1 to -1, and two shows are then needed.
    g_showCount += show ? 1 : -1;
    return g_showCount;
}

int32_t GetShowCount() { return g_showCount; }
bool AreShown() { return g_showCount > 0; }
bool IsRestoreMarkSet() { return g_restoreMark; }
void SetRestoreMark(bool set) { g_restoreMark = set; }

void ResetVisibility()
{
    g_showCount = kInitialShowCount;
    g_restoreMark = false;
}

} // namespace Overprints
