/*
 * Holds at most one waiting invitation and hands it on once a handler is set, the module is
 * unblocked and the invitation is pending. Profile events enter through OnProfileEvent, which
 * stores the player indices and the data before calling CheckInvite. SetHandler and Unblock call
 * CheckInvite again, so these steps may come in any order.
 */
#include "game/flow/modules/InviteModule.h"

#include "game/flow/machine/MacroController.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/savesystem/ProfileMng.h"

InviteModule::InviteModule(CXR_ProfileMng* profileManager, IInviteProfiles* profiles, ONLINE::OnlineManagerBase* online)
    : m_pProfileManager(profileManager ? profileManager : GetProfileManager()), m_pProfiles(profiles), m_pOnline(online)
{
    if (m_pProfileManager) m_pProfileManager->AddListener(&m_oListener, kEventMask);
}

InviteModule::~InviteModule()
{
    // Only a manager that still lives is told.
    if (m_pProfileManager && m_pProfileManager == GetProfileManager()) m_pProfileManager->RemoveListener(&m_oListener);
}

void InviteModule::SetHandler(CMacroController* controller)
{
    m_pHandler = controller && controller->GetType().IsA(CMacroController::kType) ? controller : nullptr;
    CheckInvite();
}

CMacroController* InviteModule::ClearHandler(CMacroController* controller)
{
    CMacroController* previous = m_pHandler;
    if (controller && controller == m_pHandler) m_pHandler = nullptr;
    return previous;
}

void InviteModule::Unblock()
{
    m_bBlocked = false;
    if (m_pHandler) CheckInvite();
}

void InviteModule::Disable()
{
    m_bDisabled = true;
    m_bPending = false;
}

void InviteModule::AcceptInvite()
{
    if (m_pProfiles) m_pProfiles->AcceptInvite();
}

void InviteModule::DropInvite()
{
    if (m_pProfiles) m_pProfiles->DropInvite();
}

bool InviteModule::HasPendingInvite() const { return m_pProfiles && m_pProfiles->HasPendingInvite(); }

bool InviteModule::IsInviteForOtherPlayer() const { return m_pProfiles && m_pProfiles->IsInviteForOtherPlayer(); }

void InviteModule::OnProfileEvent(uint32_t event, int32_t playerIndex)
{
    if (m_bDisabled) return;
    // Only the pending flag falls; the indices and the copied data keep their last values.
    if (event == kInviteWithdrawn) {
        m_bPending = false;
        return;
    }
    if (event != kInviteReceived) return;
    if (!m_pProfiles || !m_pProfiles->HasPlayer(playerIndex)) {
        // No one here to take it.
        if (m_pProfiles) m_pProfiles->DropInvite();
        return;
    }
    // A newer invitation overwrites one still waiting, so only the latest is passed on.
    m_iInvitedIndex = playerIndex;
    m_iInvitingIndex = m_pProfiles->GetActivePlayerIndex();
    m_pProfiles->CopyInviteData(m_aInviteData);
    m_bPending = true;
    CheckInvite();
}

bool InviteModule::IsForJoinedMatch() const
{
    const ONLINE::OnlineManagerBase* online = m_pOnline ? m_pOnline : ONLINE::CXR_OnlineManager::GetInstance();
    // Only a player logged in to the online service can be in the invitation's match.
    return online && online->GetLoginLevel() != 0 && online->IsInvitationForThisMatch(m_aInviteData);
}

void InviteModule::CheckInvite()
{
    // Returning here leaves the pending flag up, so a later SetHandler or Unblock finds the
    // invitation again.
    if (m_bBlocked || !m_pHandler || !m_bPending) return;
    // Cleared before the calls below: if the handler re-enters this module from OnInviteRequest,
    // the same invitation is not delivered twice.
    m_bPending = false;
    // Both must hold: with player 1 invited while player 0 was active, the handler is asked even
    // if the match is the one joined.
    if (IsForJoinedMatch() && m_iInvitedIndex == m_iInvitingIndex) AcceptInvite();
    else m_pHandler->OnInviteRequest();
}
