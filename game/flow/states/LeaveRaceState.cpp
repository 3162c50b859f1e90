#include "game/flow/states/LeaveRaceState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/states/GameFlowAccess.h"

LeaveRaceState::LeaveRaceState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : ProceedState(handler, name, owner)
{
    SetCloseAllLayers(true);
}

void LeaveRaceState::OnEnter()
{
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) {
        race->StopReplay();
        race->TearDownRaceView();
    }
    if (auto* profiles = GameFlow::FindModule<IProfileChangeModule>(*this)) profiles->ClearHandler(GetOwner());
    if (auto* invites = GameFlow::FindModule<IInviteModule>(*this)) invites->ClearHandler(GetOwner());
    ProceedState::OnEnter();
}
