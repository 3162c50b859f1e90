// The program's way out once the player has quit: at the engine's synchronisation point it
// lets the display device go, releases the application's last resources and ends the
// process with exit code 0.
#pragma once
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CEngine;
}

class CXR_ExitThreadSync : public ZUN::ThreadSync {
public:
    explicit CXR_ExitThreadSync(ZUN::CEngine* engine) : m_pEngine(engine) {}

    // Made through the engine allocator for the engine's thread manager; null when the
    // allocation fails.
    static CXR_ExitThreadSync* Create(ZUN::CEngine* engine);
    // Called just before the process ends through the exit (the program's report).
    static void SetLastWords(void (*report)());
    bool OnSync();

protected:
    bool ThirdHook() override { return OnSync(); }

private:
    ZUN::CEngine* m_pEngine;
};

// Lets the display device go: its other references dropped until only the engine's is left.
void ReleaseNativeDevice(ZUN::CEngine* engine);
