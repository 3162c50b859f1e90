#include "fsm/DefaultState.h"

void DefaultState::Enter()
{
    // The machine's entry has set phase 1 already: its packages are read once.
    if (GetPhase() != kPhaseEntering) SetPhase(kPhaseEntering);
    OnEnter();
    SetPhase(kPhaseEntered);
    SetPhase(kPhaseRunning);
}

void DefaultState::Update()
{
    OnUpdate();
    if (!IsStaying()) SetPhase(kPhaseLeaveRequested);
}

void DefaultState::Exit()
{
    OnExit();
    SetPhase(kPhaseLeaving);
    SetPhase(kPhaseIdle);
}
