// Puts the running race back to its start through the race macro controller (skipped under
// another controller) and fires "PROCEED"; the start states then run again.
#pragma once
#include "fsm/DefaultState.h"

inline constexpr ZUN::TypeDescriptor kRestartStageStateTypeDescriptor{"RestartStageState", &kDefaultStateTypeDescriptor};

class RestartStageState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRestartStageStateTypeDescriptor;
    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;
};
