#include "game/career/CareerInRaceMessage.h"

#include "libs/gamelib/AbsRace.h"

void CareerInRaceMessage::OnEnter()
{
    CAbsRace* race = CurrentRace.Get();
    m_bWasPaused = race && race->IsPaused();
    if (race) race->SetPaused(true, kPauseReason);
}

void CareerInRaceMessage::OnExit()
{
    // A race the player had paused before the message stays paused for him to resume.
    CAbsRace* race = CurrentRace.Get();
    if (race && !m_bWasPaused) race->SetPaused(false, 0);
}
