/*
 * Fills the operation handle's item list through one enumeration request. `Configure` empties the
 * list and copies the filters, then `Execute` starts the request, publishes items as the status
 * reports them and finishes after the request has ended. `Cancel` only raises a flag, which a
 * later tick turns into an early finish or an abort.
 */
#include "libs/savesystem/EnumerateBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SelectableList.h"

namespace SaveSystem {

bool EnumerateBehaviour::Configure(EResult /*incoming*/)
{
    // Without a list there is nothing to fill, so the machine goes straight to step 2 and finishes
    // as refused.
    if (SelectableList* list = m_pHandle->m_pItemList) {
        // A new listing replaces what the list held.
        for (size_t i = list->GetPublishedCount(); i-- > 0;) list->Take(i);
        SetStep(0);
    } else {
        m_eResult = kResultRefused;
        SetStep(2);
    }
    m_bPure = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("PureEnumeration"));
    // The filter is a member because the request is given its address. Null file or name filters
    // on the handle become empty vectors, which also clears those of an earlier run.
    m_filter.firstInstance = m_pHandle->m_iFirstInstance;
    m_filter.endInstance = m_pHandle->m_iEndInstance;
    m_filter.files = m_pHandle->m_pFileFilter ? *m_pHandle->m_pFileFilter : std::vector<ZUN::CObjectId>{};
    m_filter.names = m_pHandle->m_pNameFilter ? *m_pHandle->m_pNameFilter : std::vector<std::string>{};
    return true;
}

bool EnumerateBehaviour::Cancel()
{
    m_bCancel = true;
    return true;
}

bool EnumerateBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0:
        if (entered && m_bCancel) {
            m_eResult = kResultEnumerationCancelled;
            SetStep(2);
        } else {
            SetStep(1);
        }
        return true;
    case 1: {
        SelectableList* list = m_pHandle->m_pItemList;
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            m_request.m_pItemList = list;
            PrepareCoreRequest(m_request, m_pContext->pLayerState->GetOperationPackage(), OperationRequest::kEnumerate,
                               &m_filter, m_bPure ? 0 : 1, nullptr, -1);
            // The callback is set and the list opened before the request runs, so the first item
            // finds both ready.
            m_status.SetItemCallback([list] { list->Publish(); });
            list->Begin(0);
            RunCoreRequest(m_request);
        }
        if (m_bCancel) {
            // Clearing the flag asks for the abort only once. The step still waits for the
            // request's end, because the request holds pointers to the list and to this
            // behaviour's filter.
            m_bCancel = false;
            m_status.SetAbort(true);
        }
        if (!HasOperationEnded()) return false;
        m_eResult = m_status.GetStatus();
        list->End();
        SetStep(2);
        return true;
    }
    case 2:
        if (entered) Finish();
        return true;
    default: return false;
    }
}

} // namespace SaveSystem
