// The start-up's task wait before the legal screens: a polling state whose completion hook
// fires "TASK_COMPLETE" too, so the label goes twice (the flow switches once).
#pragma once
#include "game/flow/states/TaskPollingState.h"

inline constexpr ZUN::TypeDescriptor kPollingPreLegalsStateTypeDescriptor{"PollingPreLegalsState",
                                                                          &kTaskPollingStateTypeDescriptor};

class PollingPreLegalsState : public TaskPollingState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kPollingPreLegalsStateTypeDescriptor;
    using TaskPollingState::TaskPollingState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnTaskComplete() override;
};
