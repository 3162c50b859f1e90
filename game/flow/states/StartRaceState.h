// The count-down is over: starts the race through the race macro controller (skipped under
// another controller) and fires "START_RACE". Entered twice, it starts the race twice.
#pragma once
#include "fsm/DefaultState.h"

class RaceMacroController;

inline constexpr ZUN::TypeDescriptor kStartRaceStateTypeDescriptor{"StartRaceState", &kDefaultStateTypeDescriptor};

class StartRaceState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kStartRaceStateTypeDescriptor;
    StartRaceState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;

private:
    RaceMacroController* m_pRace;
};
