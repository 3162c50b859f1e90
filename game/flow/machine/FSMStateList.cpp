#include "game/flow/machine/FSMStateList.h"

CFSMStateList::~CFSMStateList()
{
    // The lists outlive nothing that names them: a destroyed machine or state gives its
    // list back, so machines made and dropped one after another never drain the pool.
    GetFSMStateListPool().ReturnList(m_pList);
}

bool CFSMStateList::AddState(CFSMState* state)
{
    return AppendEntry(state, "CFSMStateList::AddState");
}

bool CFSMStateList::AppendEntry(CFSMState* state, const char* where)
{
    FSMStateListPool& pool = GetFSMStateListPool();
    if (!m_pList) {
        m_pList = pool.TakeList(where);
        if (!m_pList) return false;
    }
    return pool.Append(*m_pList, state, where) != nullptr;
}

void CFSMStateList::RemoveState(CFSMState* state)
{
    if (m_pList) GetFSMStateListPool().RemoveIf(*m_pList, [state](CFSMState* s) { return s == state; });
}

CFSMState* CFSMStateList::GetStateAt(size_t index) const
{
    if (!m_pList) return nullptr;
    for (auto* node = m_pList->pFirst; node; node = node->pNext) {
        if (index-- == 0) return node->value;
    }
    return nullptr;
}
