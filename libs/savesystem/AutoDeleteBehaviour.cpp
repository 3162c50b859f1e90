/*
 * Runs the delete step as a small state machine, advanced by repeated calls of Execute. Steps 0
 * and 1 show the progress dialog, 2 runs the delete, 4 asks the player about a missing instance, 3
 * closes the dialog and 5 settles the outcome. Execute returns false while it waits for the
 * operation, a dialog or an answer.
 */
#include "libs/savesystem/AutoDeleteBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

bool AutoDeleteBehaviour::Configure(EResult /*incoming*/)
{
    if (!m_pContext || !m_dialogs.Acquire(m_pContext->pDispatcher)) return false;
    m_bOnFNFContinue = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("OnFNFContinue"));
    SetStep(0);
    return true;
}

bool AutoDeleteBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(1); return true;
    case 1:
        m_dialogs.Show(Ids::kOperation);
        SetStep(2);
        return true;
    case 2: {
        // The request is started only on entry; later ticks of this step just poll for its end.
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            std::string name;
            int32_t slot = -1;
            GetWorkInstance(name, slot);
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kDelete, nullptr, 0, name.c_str(), -1,
                          true);
        }
        if (!HasOperationEnded()) return false;
        const EResult status = m_status.GetStatus();
        // With OnFNFContinue set, kResultNotFound takes the other branch and is kept in m_eResult,
        // where step 5 looks for it.
        if (status == kResultNotFound && !m_bOnFNFContinue) {
            SetStep(4);
        } else {
            m_eResult = status;
            SetStep(3);
        }
        return true;
    }
    case 3:
        if (entered) m_dialogs.Close(Ids::kOperation);
        if (!m_dialogs.IsClosed()) return false;
        SetStep(5);
        return true;
    case 4:
        if (entered) m_dialogs.Ask(Ids::kNotFound, {"Abort", "SelectDevice"}, GetPackageUIName());
        if (!m_dialogs.IsAnswered()) return false;
        if (m_dialogs.GetResponse().IsEqual(Ids::kAbort)) m_eResult = kResultAborted;
        else if (m_dialogs.GetResponse().IsEqual(Ids::kSelectDevice)) m_eResult = kResultSelectDevice;
        else return false;
        // Both answers go through step 3, because the progress dialog still has to be closed.
        SetStep(3);
        return true;
    case 5:
        if (m_eResult == kResultNotFound && m_bOnFNFContinue) {
            // Nothing was there to delete: the flow goes on without it.
            m_eResult = kResultContinueWithout;
            m_iDirection = kForward;
        } else {
            Finish();
        }
        return true;
    default: return false;
    }
}

} // namespace SaveSystem
