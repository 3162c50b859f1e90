// The state that runs its phases at once around three hooks: the base of the simple and
// game-flow states. After a transition starts it runs its update hook once more, leaves at
// the next frame, and the machine enters the next state at the frame after.
#pragma once
#include "fsm/State.h"

class DefaultState : public State {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDefaultStateTypeDescriptor;
    using State::State;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void FinishEnter() override {}
    void Exit() override;
    void FinishExit() override {}
    void Update() override;

protected:
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}
};
