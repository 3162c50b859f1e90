/*
 * Looks the race controller up once, at construction; each entry starts the race before firing,
 * and the label goes out without a controller too.
 */
#include "game/flow/states/StartRaceState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"

StartRaceState::StartRaceState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

void StartRaceState::OnEnter()
{
    if (m_pRace) m_pRace->StartRace();
    GameFlow::FireLabel(*this, "START_RACE");
}
