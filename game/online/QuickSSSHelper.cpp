/*
 * Observes the online manager for its whole lifetime and, on request, moves the player from a
 * quick search to the lobby.
 */
#include "game/online/QuickSSSHelper.h"

#include "fsm/FSMTransitionHandler.h"
#include "game/online/OLBaseViewHelper.h"
#include "libs/onlinelib/OnlineManager.h"

QuickSSSHelper::QuickSSSHelper(ONLINE::CXR_OnlineManager* manager)
    : m_pManager(manager ? manager : ONLINE::CXR_OnlineManager::GetInstance())
{
    if (m_pManager) m_pManager->AddObserver(this);
}

QuickSSSHelper::~QuickSSSHelper()
{
    if (m_pManager) m_pManager->RemoveObserver(this);
}

void QuickSSSHelper::FinishPendingDialog()
{
    if (!m_pManager) return;
    if (CXR_OLBaseViewHelper* helper = m_pManager->GetViewHelper()) helper->FinishPendingResponse(false);
}

void QuickSSSHelper::GoToLobby()
{
    FinishPendingDialog();
    // Set before the label fires, so whatever the label starts already finds the quick client's
    // route.
    if (m_pManager) m_pManager->SetLobbyRoute(kQuickClientRoute);
    m_bSearchPending = false;
    if (m_pLabelTarget) m_pLabelTarget->FireLabel(kGotoLobbyLabel);
}
