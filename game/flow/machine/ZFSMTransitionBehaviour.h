// Lets the UI movie player ask the game director whether a movie transition that names a
// state-machine event leaves the current state, and fire it.
#pragma once
#include <cstdint>

#include "libs/plixplayer/DefaultTransitionBehaviour.h"
#include "libs/plixplayer/TransitionMng.h"

class CFSMMachine;

class CXR_ZFSMTransitionBehaviour : public CXR_ZDefaultTransitionBehaviour {
public:
    // What a movie transition's event would do to the director.
    enum Result : int32_t { kNoTransition = 0, kStaysInside = 1, kLeaves = 2 };

    explicit CXR_ZFSMTransitionBehaviour(CFSMMachine* machine) : m_pMachine(machine) {}
    virtual ~CXR_ZFSMTransitionBehaviour() = default;

    // 0: no transition takes the event; 1: its target floats or lies inside the current
    // state; 2: it leaves the current state or has no target.
    virtual int32_t CheckTransition(const char* eventName);
    // Posts the event at the most urgent priority on cursor 0; false without a machine.
    virtual bool FireTransition(const char* eventName);
    // The movies' transitions: the event named by the request.
    int32_t Evaluate(const CXR_ZTransitionSlot& slot) override { return CheckTransition(slot.name); }
    bool Perform(const char* name) override { return FireTransition(name); }

    // While clear, every transition found counts as staying inside (set from construction on).
    void SetLeavingChecked(bool checked) { m_bLeavingChecked = checked; }

private:
    CFSMMachine* m_pMachine;
    bool m_bLeavingChecked = true;
};
