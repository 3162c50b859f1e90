// The in-race rewind as the rewind page drives it: the page steers the speed the rewind
// eases towards, brakes it, follows its position in the recorded states and runs its input
// items. The race controller publishes the module it holds while it holds it, so that the
// pages, below the game flow, reach it.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"

namespace Input {
class InputItemContainer;
}

class IRewindModule : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"IRewindModule", &IModule::kType};

    // speed: signed control travel, below 0 backwards; ramp: the share of the gap to it
    // closed each frame.
    virtual void SetTargetSpeed(float speed, float ramp) = 0;
    // Eases to a standstill at the ramp.
    virtual void Brake(float ramp) = 0;
    // Where the rewind stands among the recorded states, and how many there are.
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetLength() const = 0;
    // The race cameras move on to their next camera.
    virtual void NextCamera() = 0;
    // The rewind page's input items; null when they did not load.
    virtual Input::InputItemContainer* GetInputActions() const = 0;

    // The module of the running race controller; null outside a race or online.
    static IRewindModule* GetCurrent();
    // Replaces the published module (null: none).
    static void Publish(IRewindModule* module);
    // Clears the publication when it still names this module.
    static void Withdraw(IRewindModule* module);
};
