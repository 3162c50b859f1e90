/*
 * Closes the loading page through the loading manager and turns the manager's notifications into
 * flags that OnUpdate acts on. Entry subscribes and begins the close; exit unsubscribes, releases
 * what is left of the page and lowers the count that LoadingPageOpenState raised.
 */
#include "game/flow/states/LoadingPageCloseState.h"

#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/states/LoadingManager.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game/flow/states/LoadingPageOpenState.h"

LoadingPageCloseState::LoadingPageCloseState(IFSMTransitionHandler* handler, const char* name,
                                             CMacroController* owner)
    : DefaultState(handler, name, owner)
{
}

LoadingPageCloseState::~LoadingPageCloseState()
{
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) loading->RemoveObserver(this);
}

void LoadingPageCloseState::OnEnter()
{
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) {
        // Observing must come before BeginClose: without a page the manager reports both closing
        // steps inside that call, and a later observer would miss them and never proceed.
        loading->AddObserver(this);
        loading->BeginClose();
    }
    if (IGameFlowHost* app = IGameFlowHost::GetPublished()) app->ClearLoadingMark();
}

void LoadingPageCloseState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (source != CXR_LoadingManager::GetInstance()) return;
    if (event == CXR_LoadingManager::kPageReleased) m_bPageGone = true;
    else if (event == CXR_LoadingManager::kExitPlayed) m_bPageGoing = true;
}

void LoadingPageCloseState::OnUpdate()
{
    // One step per update: when both flags are set, as happens without a page, the first update
    // unblocks the modules and the next one fires the label.
    if (m_bPageGoing) {
        if (IInviteModule* invites = GameFlow::FindModule<IInviteModule>(*this)) invites->Unblock();
        if (IProfileChangeModule* profiles = GameFlow::FindModule<IProfileChangeModule>(*this))
            profiles->Unblock();
        m_bPageGoing = false;
    } else if (m_bPageGone) {
        GameFlow::FireLabel(*this, "PROCEED");
        m_bPageGone = false;
    }
}

void LoadingPageCloseState::OnExit()
{
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) {
        loading->RemoveObserver(this);
        // Does nothing when the page is already gone; otherwise it removes a page whose release
        // was not yet reported.
        loading->ReleasePage();
    }
    LoadingPageOpenState::CountPageClosed();
}
