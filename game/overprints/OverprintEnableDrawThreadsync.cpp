/*
 * Copies the HUD's show count into an atomic at the frame's synchronisation point, so drawing code
 * reads one steady value while the live count may change. Installation makes the single object
 * whose hook does the copying.
 */
#include "game/overprints/OverprintEnableDrawThreadsync.h"

#include <atomic>

#include "game/overprints/OverprintVisibility.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"

namespace {

OverprintEnableDrawThreadsync* g_pInstalled = nullptr;
// Starts at the live count's initial value, so reads before the first synchronisation are valid.
std::atomic<int32_t> g_drawShowCount{Overprints::kInitialShowCount};

} // namespace

OverprintEnableDrawThreadsync* OverprintEnableDrawThreadsync::Install(ZUN::CThreadManager* threads)
{
    if (g_pInstalled || !threads) return g_pInstalled;
    OverprintEnableDrawThreadsync* sync = MemNew<OverprintEnableDrawThreadsync>();
    if (!sync) return nullptr;
    sync->CopyIdentityFrom(*threads);
    // The pointer is set only after the manager accepts the object; a refused one is freed, and a
    // later call may try again.
    if (!threads->Add(sync)) {
        sync->Free();
        return nullptr;
    }
    g_pInstalled = sync;
    return sync;
}

OverprintEnableDrawThreadsync::~OverprintEnableDrawThreadsync()
{
    // Clearing the pointer lets a later install make a new object.
    if (g_pInstalled == this) g_pInstalled = nullptr;
}

OverprintEnableDrawThreadsync* OverprintEnableDrawThreadsync::GetInstalled() { return g_pInstalled; }

int32_t OverprintEnableDrawThreadsync::GetDrawShowCount() { return g_drawShowCount.load(); }

bool OverprintEnableDrawThreadsync::ThirdHook()
{
    g_drawShowCount.store(Overprints::GetShowCount());
    return false;
}
