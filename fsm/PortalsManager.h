// Tells the game observers when a race starts running and when it is left, so that they
// attach to the current race and let it go again. Observers tell these notices from others
// by their source: the portals manager itself.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"

class PortalsManager : public IObject {
public:
    // What the observers hear (the argument is the race concerned).
    enum Notice : int32_t { kRaceRunning = 0, kRaceStopped = 1, kRaceLeft = 2 };

    static PortalsManager* GetInstance();

    // Event 0 when the race runs, 1 when it stops running.
    void NotifyRaceRunning(bool running, IObject* race) { Notify(running ? kRaceRunning : kRaceStopped, uintptr_t(race)); }
    // Event 2: the race has been left.
    void NotifyRaceLeft(IObject* race) { Notify(kRaceLeft, uintptr_t(race)); }
    // The program-wide instance is never released.
    void Release() override {}
};
