// An ordered list of states (a machine's top-level states, a state's sub-states), its
// entries taken from the shared state-list pool.
#pragma once
#include <cstddef>

#include "game/flow/machine/FSMPool.h"
#include "libs/genericlib/IObject.h"

class CFSMStateList : public IObject {
public:
    CFSMStateList() = default;
    CFSMStateList(const CFSMStateList&) = delete;
    CFSMStateList& operator=(const CFSMStateList&) = delete;
    // Gives the list and its entries back to the pool.
    ~CFSMStateList() override;

    // Appends without checking for duplicates and without changing the state. False
    // (reported) when the pool has no list or entry left.
    virtual bool AddState(CFSMState* state);
    // Takes every entry of the state out of the list.
    void RemoveState(CFSMState* state);

    size_t GetStateCount() const { return m_pList ? m_pList->count : 0; }
    // The state at a position, or null past the end.
    CFSMState* GetStateAt(size_t index) const;

    template <typename Fn>
    void ForEachState(Fn fn) const
    {
        if (!m_pList) return;
        for (auto* node = m_pList->pFirst; node; node = node->pNext) fn(node->value);
    }

protected:
    bool AppendEntry(CFSMState* state, const char* where);

private:
    FSMStateListPool::List* m_pList = nullptr;
};
