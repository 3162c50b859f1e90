// A running menu flow as its host state drives it: started at a state, sent back through its
// history when the phase is entered again, ticked each frame; it takes labels and keeps the
// flow's named parameters. The flows themselves come from the flow files.
#pragma once
#include "game/flow/machine/FSMLabelHandler.h"

class MenuFSM : public IFSMLabelHandler, public IFSMParameterHandler {
public:
    ~MenuFSM() override = default;
    // Starts at the named state; empty: the flow's entry point.
    virtual void Start(const char* startState) = 0;
    // Leaves the idle state the flow parks in through its back history.
    virtual void RequestBack() = 0;
    virtual void Update(float dt) = 0;
};
