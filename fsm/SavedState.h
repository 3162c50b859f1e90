// The state that moves one phase a frame: the base of the view states, whose pages open
// and close over several frames.
#pragma once
#include "fsm/State.h"

class SavedState : public State {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kSavedStateTypeDescriptor;
    using State::State;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override { SetPhase(kPhaseEntered); }
    void FinishEnter() override { SetPhase(kPhaseRunning); }
    void Update() override
    {
        if (!IsStaying()) SetPhase(kPhaseLeaveRequested);
    }
    void Exit() override { SetPhase(kPhaseLeaving); }
    void FinishExit() override { SetPhase(kPhaseIdle); }
};
