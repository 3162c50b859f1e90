// Dirty marks up the chain and the climb of change notices.
#include "libs/widget/ModelChain.h"

namespace Widgets::DataView {

void IModelChain::MarkChainDirty()
{
    for (IModelChain* m = this; m; m = m->m_pParent) m->MarkChanged();
}

bool IModelChain::Propagate()
{
    // The climb is a loop: a deep tree cannot exhaust the stack.
    for (IModelChain* m = this; m; m = m->m_pParent) {
        if (m->m_bPropagated) return false;
        bool hadObservers = false;
        const bool consumed = m->PollChanged(&hadObservers);
        if (hadObservers || !m->m_pParent) {
            m->m_bPropagated = true;
            return consumed;
        }
    }
    return false;
}

} // namespace Widgets::DataView
