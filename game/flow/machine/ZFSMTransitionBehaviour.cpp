/*
 * Looks a movie's event up in the director's transitions to tell whether it leaves the current
 * state, and posts it on request.
 */
#include "game/flow/machine/ZFSMTransitionBehaviour.h"

#include "game/flow/machine/FSMMachine.h"

int32_t CXR_ZFSMTransitionBehaviour::CheckTransition(const char* eventName)
{
    if (!m_pMachine) return kNoTransition;
    const FSMTransition* row = m_pMachine->FindTransition(eventName);
    if (!row) return kNoTransition;
    // The lookup comes first, so an unknown event still answers kNoTransition with the check off.
    if (!m_bLeavingChecked) return kStaysInside;
    CFSMState* current = m_pMachine->GetCurrentState(0);
    // Without a current state the answer is kLeaves.
    return current && current->TransitionStaysInside(row) ? kStaysInside : kLeaves;
}

bool CXR_ZFSMTransitionBehaviour::FireTransition(const char* eventName)
{
    if (!m_pMachine) return false;
    m_pMachine->SetEvent(eventName, 1, 0);
    return true;
}
