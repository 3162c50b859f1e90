#include "game/flow/states/PrepareRaceState.h"

#include "game/flow/modules/IMusicGame.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"

void PrepareRaceState::OnEnter()
{
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) race->PrepareRace();
    // The music the loading page stopped comes back for the pages before the start (a rally's
    // race menu); the race's start stops it again.
    if (IMusicGame* music = GameFlow::FindModule<IMusicGame>(*this)) music->Resume();
    GameFlow::FireLabel(*this, "PROCEED");
}
