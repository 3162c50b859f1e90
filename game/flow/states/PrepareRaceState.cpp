#include "game/flow/states/PrepareRaceState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/states/GameFlowAccess.h"

void PrepareRaceState::OnEnter()
{
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) race->PrepareRace();
    GameFlow::FireLabel(*this, "PROCEED");
}
