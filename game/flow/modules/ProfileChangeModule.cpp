/*
 * Collects the profile manager's sign-in events as two flags and hands them to the flow's
 * controller once one is set and the module is unblocked. An event, a new handler and Unblock all
 * lead to the same check, so a change waits until the last missing condition is met.
 */
#include "game/flow/modules/ProfileChangeModule.h"

#include "game/flow/machine/MacroController.h"
#include "libs/savesystem/ProfileMng.h"

ProfileChangeModule::ProfileChangeModule(CXR_ProfileMng* profiles)
    : m_pProfiles(profiles ? profiles : GetProfileManager())
{
    if (m_pProfiles) m_pProfiles->AddListener(&m_oListener, kEventMask);
}

ProfileChangeModule::~ProfileChangeModule()
{
    // Only a manager that still lives is told.
    if (m_pProfiles && m_pProfiles == GetProfileManager()) m_pProfiles->RemoveListener(&m_oListener);
}

void ProfileChangeModule::SetHandler(CMacroController* controller)
{
    m_pHandler = controller && controller->GetType().IsA(CMacroController::kType) ? controller : nullptr;
    CheckPending();
}

CMacroController* ProfileChangeModule::ClearHandler(CMacroController* controller)
{
    CMacroController* previous = m_pHandler;
    if (controller && controller == m_pHandler) m_pHandler = nullptr;
    return previous;
}

bool ProfileChangeModule::Disable()
{
    m_bDisabled = true;
    m_bProfileChanged = false;
    m_bOtherChanged = false;
    return false;
}

void ProfileChangeModule::Unblock()
{
    m_bBlocked = false;
    CheckPending();
}

void ProfileChangeModule::NotifyHandler()
{
    if (m_pHandler) m_pHandler->OnProfileChange();
}

void ProfileChangeModule::OnProfileEvent(uint32_t event)
{
    if (m_bDisabled) return;
    if (event == kActiveProfileChanged) m_bProfileChanged = true;
    else m_bOtherChanged = true;
    CheckPending();
}

void ProfileChangeModule::CheckPending()
{
    if (m_bBlocked || !m_pHandler) return;
    const CXR_ProfileMng* profiles = m_pProfiles ? m_pProfiles : GetProfileManager();
    // Without a manager the index is -1, which matches no player, so another profile's change goes
    // out for players 0 to 3; with player 1 active it goes to 0, 2 and 3.
    const int32_t active = profiles ? profiles->GetCurrentProfileIndex() : -1;
    const bool own = m_bProfileChanged;
    const bool other = m_bOtherChanged;
    // Both flags are cleared before the handler runs, so a handler that calls back into Unblock or
    // SetHandler is not told twice.
    m_bProfileChanged = false;
    m_bOtherChanged = false;
    if (own) NotifyHandler();
    if (other)
        for (int32_t player = 0; player < 4; ++player)
            if (player != active) NotifyOtherPlayer(player);
}
