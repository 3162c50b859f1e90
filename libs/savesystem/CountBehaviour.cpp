/*
 * Runs one count request in a small step machine: step 0 passes straight on, step 1 starts the
 * request and polls for its end, and step 2 finishes with the request's status.
 */
#include "libs/savesystem/CountBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationHandle.h"

namespace SaveSystem {

bool CountBehaviour::Configure(EResult /*incoming*/)
{
    SetStep(0);
    return true;
}

bool CountBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(1); return true;
    case 1:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            PrepareCoreRequest(m_request, m_pContext->pLayerState->GetOperationPackage(), OperationRequest::kCount,
                               nullptr, 0, nullptr, -1);
            RunCoreRequest(m_request);
        }
        if (!HasOperationEnded()) return false;
        m_eResult = m_status.GetStatus();
        // The count is copied whatever the status says, so after a failure the handle holds
        // whatever the request held then.
        m_pHandle->m_iCountedInstances = m_request.m_iCountedInstances;
        SetStep(2);
        return true;
    case 2:
        if (entered) Finish();
        return true;
    default: return false;
    }
}

} // namespace SaveSystem
