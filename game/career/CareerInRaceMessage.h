// A career message shown over a running race: the race is held while the message is up
// and runs again when it closes, unless it was already held when the message came.
#pragma once
#include "fsm/DefaultState.h"

inline constexpr ZUN::TypeDescriptor kCareerInRaceMessageTypeDescriptor{"CareerInRaceMessage",
                                                                        &kDefaultStateTypeDescriptor};

class CareerInRaceMessage : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerInRaceMessageTypeDescriptor;
    // Why the race is held, as the race counts its pauses.
    static constexpr int kPauseReason = 1;

    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    bool m_bWasPaused = false;
};
