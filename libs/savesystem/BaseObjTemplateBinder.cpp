// The common part of the listing templates.
#include "libs/savesystem/BaseObjTemplateBinder.h"

#include "libs/savesystem/SelectableList.h"

namespace SaveSystem {

EResult BaseObjTemplateBinder::Publish()
{
    if (m_pOwner && m_pCurrent) m_pOwner->Commit(std::move(m_pCurrent));
    // Without an owner the item is still held here, and this drops it so that it cannot be
    // published later.
    m_pCurrent.reset();
    return kResultSuccess;
}

void BaseObjTemplateBinder::SetInstance(std::shared_ptr<const std::string> name)
{
    // Before an item is made, or after Publish, there is nothing to fill and the call is ignored.
    if (m_pCurrent) m_pCurrent->m_pInstanceName = std::move(name);
}

void BaseObjTemplateBinder::SetSlot(int32_t slot)
{
    if (m_pCurrent) m_pCurrent->m_iSlot = slot;
}

void BaseObjTemplateBinder::SetState(SelectableObj::State state)
{
    if (m_pCurrent) m_pCurrent->m_eState = state;
}

} // namespace SaveSystem
