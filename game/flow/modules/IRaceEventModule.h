// What a game mode does at the race's moments: the race macro controller calls the five
// operations of the mode's race-event module (only the online mode registers one).
#pragma once
#include "game/flow/machine/Module.h"

class IRaceEventModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIRaceEventModuleTypeDescriptor;
    // The race ended (race event 200).
    virtual void OnRaceEnded() = 0;
    // Called by no race flow.
    virtual void OnRaceEventUnused() = 0;
    // The final classification is in (race event 247).
    virtual void OnResultsComplete() = 0;
    // The first finish's count-down ran out (race event 243).
    virtual void OnFirstFinishTimer() = 0;
    // A lap or a split was recorded in an online race.
    virtual void OnRaceUpdate() = 0;
};
