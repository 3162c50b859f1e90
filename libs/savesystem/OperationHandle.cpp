/*
 * Clears a handle for its next operation and forwards each request's end status to the
 * subscribers.
 */
#include "libs/savesystem/OperationHandle.h"

namespace SaveSystem {

void OperationHandle::Reset()
{
    m_bCancelRequested = 0;
    m_iCountedInstances = 0;
    m_iFirstInstance = -1;
    m_iEndInstance = -1;
    m_iInstanceSlot = -1;
    m_eResult = kResultIdle;
    // Only the pointers are dropped; the list and filters belong to others.
    m_pItemList = nullptr;
    m_pFileFilter = nullptr;
    m_pNameFilter = nullptr;
}

void OperationHandle::NotifyOperationEnd(EResult status)
{
    const EResult code = status;
    NotifyAll(&CoreOperationEndEvent::OnCoreOperationEnd, &code);
}

} // namespace SaveSystem
