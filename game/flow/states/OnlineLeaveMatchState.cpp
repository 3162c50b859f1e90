/*
 * Entering this state has the listener start the session's leave; each update then polls the
 * listener and, once it is done, finishes the pending response and fires the label that moves the
 * flow on. The listener accepts either of two signs: the session's closed event, or a manager that
 * no longer holds a session. Every step looks the manager up again and copes with there being
 * none. While the state is current the manager is told to ignore abandons.
 */
#include "game/flow/states/OnlineLeaveMatchState.h"

#include "game/flow/modules/GameFlowAccess.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

OnlineLeaveMatchState::SessionListenerDelegate::~SessionListenerDelegate() { StopObserving(); }

// Without a session this returns false and leaves m_bLeaving false, so IsDone answers true at once
// and the first update already moves the flow on.
bool OnlineLeaveMatchState::SessionListenerDelegate::LeaveSession()
{
    m_bLeaving = false;
    StopObserving();
    ONLINE::CXR_OnlineManager* manager = m_pOwner->GetManager();
    ONLINE::OnlineSessionBase* session = manager ? manager->GetSession() : nullptr;
    if (!session) return false;
    if (session->AddObserver(this)) m_pObserved = session;
    session->LeaveSession();
    m_bLeaving = true;
    return true;
}

bool OnlineLeaveMatchState::SessionListenerDelegate::IsDone() const
{
    // Polling the manager as well as the flag ends the wait even when AddObserver refused and no
    // event can arrive.
    const ONLINE::CXR_OnlineManager* manager = m_pOwner->GetManager();
    return !m_bLeaving || !manager || !manager->GetSession();
}

void OnlineLeaveMatchState::SessionListenerDelegate::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (source != m_pObserved || event != ONLINE::OnlineSessionBase::kEventSessionClosed) return;
    m_bLeaving = false;
    StopObserving();
}

void OnlineLeaveMatchState::SessionListenerDelegate::StopObserving()
{
    // Only a session the manager still holds is told; a closed one told us it went.
    const ONLINE::CXR_OnlineManager* manager = m_pOwner->GetManager();
    // The stored pointer is compared with the manager's session before it is used, since the
    // session may already be destroyed.
    if (m_pObserved && manager && manager->GetSession() == m_pObserved) m_pObserved->RemoveObserver(this);
    m_pObserved = nullptr;
}

const char* OnlineLeaveMatchState::LabelForMatchMode(int32_t matchMode)
{
    switch (matchMode) {
    case 2: return "LEAVE_LOBBY_HOST";
    case 3:
    case 4: return "LEAVE_LOBBY_CLIENT_QUICK";
    case 5: return "LEAVE_LOBBY_CLIENT_FRIENDS";
    // Any other mode ends here, including the 0 that OnUpdate passes when there is no manager.
    default: return "LEAVE_LOBBY_CLIENT";
    }
}

OnlineLeaveMatchState::OnlineLeaveMatchState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner)
{
}

ONLINE::CXR_OnlineManager* OnlineLeaveMatchState::GetManager() const
{
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

void OnlineLeaveMatchState::OnEnter()
{
    ONLINE::CXR_OnlineManager* manager = GetManager();
    if (manager) manager->SetIgnoreAbandon(true);
    // The online race stops stepping; nothing here lets it run again.
    if (auto* race = dynamic_cast<CRaceOnline*>(CurrentRace.Get())) race->SetPausedOnline(true);
    // LeaveSession must stay first in this condition: behind m_bPleaseWait, switching the dialog
    // off would also skip the leaving.
    if (m_oSessionListener.LeaveSession() && m_bPleaseWait && manager)
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) helper->ShowPleaseWait(false, nullptr);
}

void OnlineLeaveMatchState::OnUpdate()
{
    if (!m_oSessionListener.IsDone()) return;
    ONLINE::CXR_OnlineManager* manager = GetManager();
    if (m_bPleaseWait && manager)
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) helper->FinishPendingResponse(false);
    if (!m_bOnlineMenuMode) {
        GameFlow::FireLabel(*this, "PROCEED");
        return;
    }
    // The error handling moves the flow on while the manager's error latch is set.
    if (manager && manager->HasFirstFailure()) return;
    GameFlow::FireLabel(*this, LabelForMatchMode(manager ? manager->GetLobbyRoute() : 0));
}

void OnlineLeaveMatchState::OnExit()
{
    // Undoes the setting made in OnEnter, whichever way the state is left.
    if (ONLINE::CXR_OnlineManager* manager = GetManager()) manager->SetIgnoreAbandon(false);
}
