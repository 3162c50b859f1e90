/*
 * Labels and ended transitions are forwarded to the machine currently set; with none, a label
 * answers 0 and a transition still returns true.
 */
#include "fsm/ZFSMMenuTransitionBehaviour.h"

#include "fsm/MenuFSM.h"

int32_t CXR_ZFSMMenuTransitionBehaviour::FireLabel(const char* label)
{
    return m_pMachine ? m_pMachine->ProcessLabel(label) : 0;
}

bool CXR_ZFSMMenuTransitionBehaviour::DoTransition(const char* label)
{
    if (m_pMachine) m_pMachine->DoTransition(label);
    return true;
}

CXR_ZFSMMenuTransitionBehaviour& CXR_ZFSMMenuTransitionBehaviour::GetGlobal()
{
    static CXR_ZFSMMenuTransitionBehaviour s_behaviour(0);
    return s_behaviour;
}
