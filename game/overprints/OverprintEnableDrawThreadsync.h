// The HUD's show count as the draw side reads it: at each frame's synchronisation point the
// engine's thread manager copies the show count (OverprintVisibility.h) into a count of its
// own, which holds still while the frame is drawn. One such object serves the process: the
// first install makes it and adds it to the thread manager, which keeps it to the end.
#pragma once
#include <cstdint>

#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CThreadManager;
}

class OverprintEnableDrawThreadsync : public ZUN::ThreadSync {
public:
    // Made through the engine allocator and added once; later calls (and a null manager)
    // change nothing. The object made, or the one made before; null when it could not be.
    static OverprintEnableDrawThreadsync* Install(ZUN::CThreadManager* threads);
    static OverprintEnableDrawThreadsync* GetInstalled();
    // The show count as last copied at a synchronisation point.
    static int32_t GetDrawShowCount();

    // The thread manager frees it with the engine: a later engine installs one again.
    ~OverprintEnableDrawThreadsync() override;

protected:
    // The synchronisation point: the count is copied; the object stays.
    bool ThirdHook() override;
};
