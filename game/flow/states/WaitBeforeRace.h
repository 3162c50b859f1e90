// Waits for a task of the race macro controller, then fires "START_RACE" every frame until
// the machine moves on. The task id comes from the input package's "TaskID_Meta"; id 0 (or
// no such member) does not wait.
#pragma once
#include "game/flow/states/TaskPollingState.h"

class RaceMacroController;

inline constexpr ZUN::TypeDescriptor kWaitBeforeRaceTypeDescriptor{"WaitBeforeRace", &kTaskPollingStateTypeDescriptor};

class WaitBeforeRace : public TaskPollingState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kWaitBeforeRaceTypeDescriptor;
    WaitBeforeRace(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Update() override;

private:
    RaceMacroController* m_pRace;
};
