/*
 * Saves a package and, when there is no space, asks the player how to go on, which can lead to
 * deleting from a list and saving again. Step methods answer false to be called again and true
 * when they are done, most often after choosing the next step from m_steps. The save and the list
 * deletion share one request and one status, reset on entering either. An outcome that ends the
 * attempt goes into m_eResult before the closing step.
 */
#include "libs/savesystem/SpaceRetrySaveBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

bool SpaceRetrySaveBehaviour::Configure(EResult /*incoming*/)
{
    if (!m_pContext || !m_dialogs.Acquire(m_pContext->pDispatcher)) return false;
    // Without a flow the flag is false and the list is shown without the background dialog.
    m_bDeleteFromAListBkg = m_pFlow && m_pFlow->GetBool(ZUN::CObjectId("DeleteFromAListBkg"));
    SetStep(0);
    return true;
}

bool SpaceRetrySaveBehaviour::SaveStep(bool entered, int32_t mask, const char* name, int32_t slot)
{
    if (entered) {
        m_status.Reset();
        m_request.Reset();
        PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kSave, nullptr, mask, name, slot, true);
    }
    // Checked on the entering call too, so a request that has already ended is handled without
    // waiting for another call.
    if (!HasOperationEnded()) return false;
    const EResult status = m_status.GetStatus();
    if (status == kResultNoSpace) {
        SetStep(m_steps.spaceQuestion);
    } else {
        m_eResult = status;
        SetStep(m_steps.closeOperation);
    }
    return true;
}

bool SpaceRetrySaveBehaviour::ShowBackgroundStep()
{
    m_dialogs.Show(Ids::kBackground);
    SetStep(m_steps.listDeletion);
    return true;
}

bool SpaceRetrySaveBehaviour::ListDeletionStep(bool entered)
{
    if (entered) {
        m_status.Reset();
        m_request.Reset();
        PrepareAndRun(m_request, ZUN::CObjectId(), OperationRequest::kPlatformList, nullptr, 0, nullptr, -1, false);
    }
    if (!HasOperationEnded()) return false;
    // The outcome stays in m_status while the background closes, so nothing may reset it before
    // AfterListDeletion reads it.
    if (m_bDeleteFromAListBkg) SetStep(m_steps.closeBackground);
    else AfterListDeletion();
    return true;
}

bool SpaceRetrySaveBehaviour::CloseBackgroundStep(bool entered)
{
    if (entered) m_dialogs.Close(Ids::kBackground);
    if (!m_dialogs.IsClosed()) return false;
    AfterListDeletion();
    return true;
}

void SpaceRetrySaveBehaviour::AfterListDeletion()
{
    const EResult status = m_status.GetStatus();
    // Leaving the list with Back also leads to a new save; if there is still no space, the
    // question comes up again.
    if (status == kResultSuccess || status == kResultBack) {
        SetStep(m_steps.save);
    } else {
        m_eResult = status;
        SetStep(m_steps.closeOperation);
    }
}

bool SpaceRetrySaveBehaviour::SpaceQuestionStep(bool entered, const ZUN::CObjectId& dialog, EResult abortResult)
{
    if (entered) {
        // The size belongs to the save that has just failed, so the request must not be reset
        // between that save and this question.
        const uint64_t requiredKB = m_request.GetRequiredKB();
        m_dialogs.Ask(dialog, {"Abort", "Retry", "SelectDevice", "DeleteFromAList"}, GetPackageUIName(), &requiredKB);
    }
    if (!m_dialogs.IsAnswered()) return false;
    const ZUN::CObjectId answer = m_dialogs.GetResponse();
    if (answer.IsEqual(Ids::kRetry)) {
        SetStep(m_steps.save);
    } else if (answer.IsEqual(Ids::kAbort)) {
        m_eResult = abortResult;
        SetStep(m_steps.closeOperation);
    } else if (answer.IsEqual(Ids::kSelectDevice)) {
        m_eResult = kResultSelectDevice;
        SetStep(m_steps.closeOperation);
    } else if (answer.IsEqual(Ids::kDeleteFromAList)) {
        SetStep(m_bDeleteFromAListBkg ? m_steps.showBackground : m_steps.listDeletion);
    } else {
        // An answer not known here leaves the step unchanged, and the question goes on waiting.
        return false;
    }
    return true;
}

bool SpaceRetrySaveBehaviour::CloseOperationStep(bool entered, const ZUN::CObjectId& dialog)
{
    // The close is asked for once, on entering; later calls only wait for it to finish.
    if (entered) m_dialogs.Close(dialog);
    return m_dialogs.IsClosed();
}

} // namespace SaveSystem
