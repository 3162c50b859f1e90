#include "game/flow/states/CareerInRaceMessage.h"

#include "game/flow/modules/GameFlowAccess.h"
#include "libs/gamelib/AbsRace.h"

void CareerInRaceMessage::OnEnter()
{
    CAbsRace* race = CurrentRace.Get();
    m_bWasPaused = race && race->IsPaused();
    // Reason 1: the player's own pause, as the pause page makes it.
    if (race) race->SetPaused(true, 1);
}

void CareerInRaceMessage::OnExit()
{
    CAbsRace* race = CurrentRace.Get();
    if (race && !m_bWasPaused) race->SetPaused(false, 0);
}

void CareerInRaceMessage::OnUpdate() { GameFlow::FireLabel(*this, "PROCEED"); }
