/*
 * Keeps handlers in a fixed array in the order they were added, and that order decides who is
 * offered a value first. Handlers are held as plain pointers and never deleted here.
 */
#include "game/flow/machine/FSMPropertyMng.h"

#include "game/flow/machine/FSMState.h"

bool CXR_FSMPropertyMng::AddHandler(IFSMPropertyHandler* handler)
{
    if (!handler || m_count >= kMaxHandlers) return false;
    m_handlers[m_count++] = handler;
    return true;
}

void CXR_FSMPropertyMng::NotifyEntering(CFSMState* target)
{
    for (size_t i = 0; i < m_count; ++i) m_handlers[i]->OnEntering(target);
}

void CXR_FSMPropertyMng::RunPhase(CFSMState* state, int32_t phase)
{
    if (!state || m_count == 0) return;
    for (const FSMPropertyBinding* b = state->GetPropertyBindings(); b; b = b->pNext) {
        if (b->phase != phase) continue;
        for (size_t i = 0; i < m_count; ++i) {
            // The first handler that takes the value ends the search for this binding; the next
            // binding starts again from the first handler.
            if (m_handlers[i]->Offer(state, phase, b->pValue)) break;
        }
    }
    // Commits wait until all bindings of the phase have been offered, so a handler that took
    // several values can apply them together.
    for (size_t i = 0; i < m_count; ++i) {
        if (m_handlers[i]->IsPending()) m_handlers[i]->Commit();
    }
}
