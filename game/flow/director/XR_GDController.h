// The engine-side base of the game director: a state machine with a frame step, and the
// state that moves its machine on at once ("PROCEED") when entered.
#pragma once
#include "game/flow/machine/FSMMachine.h"
#include "game/flow/machine/FSMState.h"

class CXR_GDController : public CFSMMachine {
public:
    // A state that fires "PROCEED" at its machine.
    class CProceed : public CFSMState {
    public:
        void FireProceed();
    };

    // Once per frame after the machine's ticks; nothing here.
    virtual void UpdateFrame(float total, float step) {}
};
