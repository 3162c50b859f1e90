// One source of what the co-driver says (damage, pace notes, split times, the race): the
// co-driver component updates each controller every frame and publishes what it holds.
#pragma once
#include "game/codriver/CodriverNotification.h"

class CodriverController {
public:
    CodriverController() = default;
    CodriverController(const CodriverController&) = delete;
    CodriverController& operator=(const CodriverController&) = delete;
    virtual ~CodriverController() = default;

    virtual bool HasNotification() const = 0;
    // Null when nothing waits; the notice stays the controller's and holds until the next call.
    virtual CodriverNotification* TakeNotification() = 0;
    // Offers a notice for publishing; a controller without room drops it.
    virtual void PostNotification(const CodriverNotification& notification) = 0;
    // Once a frame.
    virtual void Update() = 0;
    // The race restarts its vehicles.
    virtual void Reset() = 0;
};
