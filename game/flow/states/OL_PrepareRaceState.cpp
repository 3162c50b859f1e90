#include "game/flow/states/OL_PrepareRaceState.h"

#include "game/flow/RaceMacroController.h"
#include "game/flow/states/GameFlowAccess.h"
#include "game/overprints/OverprintVisibility.h"

void OL_PrepareRaceState::OnEnter()
{
    // The label is fired first; the machine switches at its next update, after all of this.
    PrepareRaceState::OnEnter();
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) race->StartRace();
    Overprints::IncrementOnlineModalCount(false);
}
