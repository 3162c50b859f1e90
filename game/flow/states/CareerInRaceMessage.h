// A career message over the running race: the race is paused while the message shows and
// runs on when it goes, unless it was already paused before; "PROCEED" is fired every
// update until the flow moves on.
#pragma once
#include "fsm/DefaultState.h"

inline constexpr ZUN::TypeDescriptor kCareerInRaceMessageTypeDescriptor{"CareerInRaceMessage",
                                                                        &kDefaultStateTypeDescriptor};

class CareerInRaceMessage : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerInRaceMessageTypeDescriptor;
    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool WasPaused() const { return m_bWasPaused; }

protected:
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;

private:
    bool m_bWasPaused = false;
};
