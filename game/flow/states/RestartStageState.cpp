/*
 * Looks the race controller up at each entry and restarts the stage before the label is fired.
 */
#include "game/flow/states/RestartStageState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"

void RestartStageState::OnEnter()
{
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) race->RestartStage();
    GameFlow::FireLabel(*this, "PROCEED");
}
