/*
 * Drives one save as a numbered machine: an Execute call handles the current step and SetStep
 * picks the next. The plain path is 0, 1, 2, 9, 11. A damaged instance leads from 2 to the
 * question in 4, the deletion in 3 and back to 2; a full device leads from 2 to 10 and from there
 * to the platform's list in 5 to 7. Outcomes are parked in m_eResult until step 11 turns them into
 * the final direction.
 */
#include "libs/savesystem/AutoSaveBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

bool AutoSaveBehaviour::Configure(EResult /*incoming*/)
{
    // The dialog objects are taken before the flags are read, so even an unattended save cannot
    // start without a dispatcher.
    if (!m_pContext || !m_dialogs.Acquire(m_pContext->pDispatcher)) return false;
    m_bStoreInstanceName = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("StoreInstanceName"));
    m_bDeleteFromAListBkg = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("DeleteFromAListBkg"));
    m_bUnattended = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("Unattended"));
    SetStep(0);
    return true;
}

void AutoSaveBehaviour::AfterListDeletion()
{
    // m_status still holds the result of the list request of step 6, so this must run before
    // anything resets it. If the device is still full, the new save in step 2 leads to the
    // question again.
    const EResult status = m_status.GetStatus();
    if (status == kResultSuccess || status == kResultBack) {
        SetStep(2);
    } else {
        m_eResult = status;
        SetStep(9);
    }
}

bool AutoSaveBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(1); return true;
    case 1:
        // Stays shown under the questions until the save is over.
        if (!m_bUnattended) m_dialogs.Show(Ids::kOperation);
        SetStep(2);
        return true;
    case 2: {
        // The request starts only on the tick that enters the step; later ticks just poll it. Step
        // 2 can be entered again after a deletion, so status and request are cleared of the
        // previous try first.
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            std::string name;
            int32_t slot = -1;
            GetWorkInstance(name, slot);
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kSave, nullptr, 0, name.c_str(), slot,
                          true);
        }
        if (!HasOperationEnded()) return false;
        const EResult status = m_status.GetStatus();
        if (status == kResultSuccess) {
            // The name and slot the core gave a new instance become the package's current one.
            if (m_bStoreInstanceName && m_pContext->pLayerState)
                m_pContext->pLayerState->SetCurrentInstance(GetOperationPackage(), m_request.m_instanceName,
                                                            m_request.m_iSlot);
            // Setting the result does not end the behaviour yet: BaseBehaviour::Tick keeps calling
            // Execute while no direction is set, which leaves time to close the dialog.
            m_eResult = kResultSuccess;
            // Has to stay ahead of the two cases below, because steps 4 and 10 wait for a player's
            // answer.
            SetStep(9);
        } else if (m_bUnattended) {
            m_eResult = status;
            SetStep(9);
        } else if (status == kResultCorrupted || status == kResultUnknownPackage) {
            SetStep(4);
        } else if (status == kResultNoSpace) {
            SetStep(10);
        } else {
            m_eResult = status;
            SetStep(9);
        }
        return true;
    }
    case 3:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            std::string name;
            int32_t slot = -1;
            GetWorkInstance(name, slot);
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kDelete, nullptr, 0, name.c_str(), -1,
                          false);
        }
        if (!HasOperationEnded()) return false;
        if (m_status.GetStatus() == kResultSuccess) {
            SetStep(2);
        } else {
            m_eResult = m_status.GetStatus();
            SetStep(9);
        }
        return true;
    case 4: {
        if (entered) m_dialogs.Ask(Ids::kCorrupted, {"Abort", "SelectDevice", "DeleteAndSave"}, GetPackageUIName());
        if (!m_dialogs.IsAnswered()) return false;
        const ZUN::CObjectId answer = m_dialogs.GetResponse();
        if (answer.IsEqual(Ids::kAbort)) {
            m_eResult = kResultAborted;
            SetStep(9);
        } else if (answer.IsEqual(Ids::kSelectDevice)) {
            m_eResult = kResultSelectDevice;
            SetStep(9);
        } else if (answer.IsEqual(Ids::kDeleteAndSave)) {
            SetStep(3);
        } else {
            // An answer outside the three leaves the step waiting.
            return false;
        }
        return true;
    }
    case 5:
        m_dialogs.Show(Ids::kBackground);
        SetStep(6);
        return true;
    case 6:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            PrepareAndRun(m_request, ZUN::CObjectId(), OperationRequest::kPlatformList, nullptr, 0, nullptr, -1, false);
        }
        if (!HasOperationEnded()) return false;
        // The background is on screen only when the flag sent the flow through step 5, so only
        // then is step 7 needed to close it.
        if (m_bDeleteFromAListBkg) SetStep(7);
        else AfterListDeletion();
        return true;
    case 7:
        if (entered) m_dialogs.Close(Ids::kBackground);
        if (!m_dialogs.IsClosed()) return false;
        AfterListDeletion();
        return true;
    case 9:
        if (m_bUnattended) {
            SetStep(11);
            return true;
        }
        if (entered) m_dialogs.Close(Ids::kOperation);
        if (!m_dialogs.IsClosed()) return false;
        SetStep(11);
        return true;
    case 10:
        // The last argument is the way into the list: 5 shows the background first, 6 runs the
        // list request directly.
        return AskNoSpace(m_dialogs, entered, Ids::kNoSpace, kResultAborted, 9, m_bDeleteFromAListBkg ? 5 : 6);
    case 11: Finish(); return true;
    default: return false;
    }
}

} // namespace SaveSystem
