// Leaves the running race for a menu: the finish replay stops, an online match's session is
// told its race is left, the profile-change and invite services let go of the race's
// controller, every UI layer closes, and "PROCEED" is fired once they have (as any
// ProceedState that closes all layers).
#pragma once
#include "fsm/ProceedState.h"

inline constexpr ZUN::TypeDescriptor kLeaveRaceStateTypeDescriptor{"LeaveRaceState", &kProceedStateTypeDescriptor};

class LeaveRaceState : public ProceedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLeaveRaceStateTypeDescriptor;
    LeaveRaceState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;
};
