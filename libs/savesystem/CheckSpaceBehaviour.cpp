/*
 * A step machine driven by repeated Execute calls: step 1 asks for the space, 6 puts a shortage to
 * the player, 3 runs the platform's list and 7 finishes. With DeleteFromAListBkg set, the list is
 * framed by a background dialog, shown in step 2 and closed in step 4. A finished list leads back
 * to step 1, so the space is measured anew.
 */
#include "libs/savesystem/CheckSpaceBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

bool CheckSpaceBehaviour::Configure(EResult /*incoming*/)
{
    if (!m_pContext || !m_dialogs.Acquire(m_pContext->pDispatcher)) return false;
    m_bDeleteFromAListBkg = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("DeleteFromAListBkg"));
    SetStep(0);
    return true;
}

void CheckSpaceBehaviour::AfterListDeletion()
{
    const EResult status = m_status.GetStatus();
    // Leaving the list with back counts like a deletion: the new check decides, not the list's
    // answer.
    if (status == kResultSuccess || status == kResultBack) {
        SetStep(1);
    } else {
        m_eResult = status;
        SetStep(7);
    }
}

bool CheckSpaceBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(1); return true;
    case 1: {
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            std::string name;
            int32_t slot = -1;
            GetWorkInstance(name, slot);
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kCheckSpace, nullptr, 0, name.c_str(),
                          slot, true);
        }
        // The request is started on the entering tick alone; later ticks stop here until it has
        // ended, and the status is not read before that.
        if (!HasOperationEnded()) return false;
        const EResult status = m_status.GetStatus();
        if (status == kResultNoSpace) {
            SetStep(6);
        } else {
            m_eResult = status;
            SetStep(7);
        }
        return true;
    }
    case 2:
        m_dialogs.Show(Ids::kBackground);
        SetStep(3);
        return true;
    case 3:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            PrepareAndRun(m_request, ZUN::CObjectId(), OperationRequest::kPlatformList, nullptr, 0, nullptr, -1, false);
        }
        if (!HasOperationEnded()) return false;
        // Without the flag step 2 was passed over, so there is no background to close.
        if (m_bDeleteFromAListBkg) SetStep(4);
        else AfterListDeletion();
        return true;
    case 4:
        if (entered) m_dialogs.Close(Ids::kBackground);
        if (!m_dialogs.IsClosed()) return false;
        AfterListDeletion();
        return true;
    case 6:
        return AskNoSpace(m_dialogs, entered, Ids::kNoSpaceNoDisable, kResultContinueWithout, 7,
                          m_bDeleteFromAListBkg ? 2 : 3);
    case 7: Finish(); return true;
    default: return false;
    }
}

} // namespace SaveSystem
