// Prepares the built race for its start (observed by the race macro controller, its world
// off until the start), resumes the music the loading page stopped and fires "PROCEED".
// Under another controller only the music and the label.
#pragma once
#include "fsm/DefaultState.h"

inline constexpr ZUN::TypeDescriptor kPrepareRaceStateTypeDescriptor{"PrepareRaceState", &kDefaultStateTypeDescriptor};

class PrepareRaceState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kPrepareRaceStateTypeDescriptor;
    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;
};
