/*
 * Does the whole clean-up in one entry call; a missing race, session or module skips just its own
 * step.
 */
#include "game/flow/states/LeaveRaceState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game/online/session/OnlineSession.h"
#include "libs/onlinelib/OnlineManager.h"

LeaveRaceState::LeaveRaceState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : ProceedState(handler, name, owner)
{
    // Set at construction, so it already holds when ProceedState::OnEnter runs.
    SetCloseAllLayers(true);
}

void LeaveRaceState::OnEnter()
{
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) {
        race->StopReplay();
        race->TearDownRaceView();
    }
    // The match's session hears that its race is left: a series moves on to its next race.
    if (ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance())
        if (auto* session = dynamic_cast<ONLINE::CXR_OnlineSession*>(manager->GetSession())) session->LeaveRace();
    // The owner is passed as the key, naming whose handler the module is to drop.
    if (auto* profiles = GameFlow::FindModule<IProfileChangeModule>(*this)) profiles->ClearHandler(GetOwner());
    if (auto* invites = GameFlow::FindModule<IInviteModule>(*this)) invites->ClearHandler(GetOwner());
    // The base entry comes last, so the race and its services are dealt with before ProceedState
    // starts its own part.
    ProceedState::OnEnter();
}
