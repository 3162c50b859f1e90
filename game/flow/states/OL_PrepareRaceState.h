// The online race's preparation: as PrepareRaceState (its "PROCEED" first), then the race
// starts at once and the HUD is hidden for the starting grid, whose view shows it again when
// it goes; the online overlay observes the new race, the session's collision listener
// attaches to it and the session tells the other machines this one has loaded its race.
#pragma once
#include "game/flow/states/PrepareRaceState.h"

namespace ONLINE {
class CXR_OnlineManager;
}

inline constexpr ZUN::TypeDescriptor kOL_PrepareRaceStateTypeDescriptor{"OL_PrepareRaceState",
                                                                        &kPrepareRaceStateTypeDescriptor};

class OL_PrepareRaceState : public PrepareRaceState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_PrepareRaceStateTypeDescriptor;
    using PrepareRaceState::PrepareRaceState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The online manager of the online mode below the owner; the process's when none runs.
    static ONLINE::CXR_OnlineManager* FindOnlineManager(CMacroController* owner);

protected:
    void OnEnter() override;
};
