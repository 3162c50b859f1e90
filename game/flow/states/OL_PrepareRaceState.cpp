#include "game/flow/states/OL_PrepareRaceState.h"

#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/onlinelib/IRaceCollisionListener.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ONLINE::CXR_OnlineManager* OL_PrepareRaceState::FindOnlineManager(CMacroController* owner)
{
    // The online mode below the race knows the manager it plays with; else the process's.
    for (CMacroController* c = owner; c; c = c->GetNext())
        if (const OnlineMacroController* online = OnlineMacroController::CastFrom(c))
            if (online->GetManager()) return online->GetManager();
    return ONLINE::CXR_OnlineManager::GetInstance();
}

void OL_PrepareRaceState::OnEnter()
{
    // The label is fired first; the machine switches at its next update, after all of this.
    PrepareRaceState::OnEnter();
    if (RaceMacroController* race = GameFlow::ResolveController<RaceMacroController>(GetOwner())) race->StartRace();
    Overprints::IncrementOnlineModalCount(false);
    ONLINE::CXR_OnlineManager* manager = FindOnlineManager(GetOwner());
    if (!manager) return;
    // The online overlay follows the race just built: its count-downs and its end.
    if (OLOverprintHolder* overprint = manager->GetOverprintHolder())
        if (OLOverprint* view = overprint->GetView()) view->ObserveRace();
    ONLINE::OnlineSessionBase* session = manager->GetSession();
    if (!session) return;
    // The match log hears the local car's collisions and the race's events.
    if (ONLINE::IRaceCollisionListener* listener = session->GetRaceCollisionListener()) listener->AttachToRace();
    // This machine's race is built: the others hear it (the host's count-down waits for
    // every machine to have loaded).
    session->NotifyLocalLoaded();
}
