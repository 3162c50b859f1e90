// The online race's preparation: as PrepareRaceState (its "PROCEED" first), then the race
// starts at once and the HUD is hidden for the starting grid, whose view shows it again when
// it goes.
#pragma once
#include "game/flow/states/PrepareRaceState.h"

inline constexpr ZUN::TypeDescriptor kOL_PrepareRaceStateTypeDescriptor{"OL_PrepareRaceState",
                                                                        &kPrepareRaceStateTypeDescriptor};

class OL_PrepareRaceState : public PrepareRaceState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_PrepareRaceStateTypeDescriptor;
    using PrepareRaceState::PrepareRaceState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;
};
