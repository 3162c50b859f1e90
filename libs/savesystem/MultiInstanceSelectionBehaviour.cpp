/*
 * Runs instance selection as a numbered state machine: Configure collects the UI and the flow's
 * flags, then Execute advances one step per call. The usual path counts the instances (3), opens
 * the list (4), fills it (5), waits for the player (6), closes it (7) and finishes (11). Side
 * steps skip a choice already made (1), ask about a damaged shared file (8) and delete it (2), or
 * report that nothing is saved (9). Each path sets m_eResult before step 11. The same m_status and
 * m_request serve the count, the listing and the deletion, so each of these steps resets them
 * first.
 */
#include "libs/savesystem/MultiInstanceSelectionBehaviour.h"

#include "libs/genericlib/DialogResponseIds.h"
#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/SaveDialogIds.h"
#include "libs/savesystem/SaveSystemCore.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

namespace {
const ZUN::CObjectId kItemSelected("ITEMSELECTED_RESPONSE");
const ZUN::CObjectId kBackResponse("BACK_RESPONSE");
} // namespace

MultiInstanceSelectionBehaviour::~MultiInstanceSelectionBehaviour()
{
    // The step can be destroyed midway, for instance while step 6 still waits for the player, so
    // an open page is closed here.
    if (m_pUI && m_pResponse) {
        m_pUI->ReleaseResponse();
        // A list already closing or closed is not asked again.
        const ZUN::CObjectId response = m_pResponse->GetResponse();
        if (!response.IsEqual(kClosingResponseId) && !response.IsEqual(kClosedResponseId)) m_pUI->Close(true);
        // The list this step owns goes with it.
        m_pUI->SetItemList(nullptr);
        m_pUI->DestroyResponse(m_pResponse);
    }
    // Step 7 destroys only the response, so after a shown list the options live until here.
    if (m_pUI && m_pOptions) m_pUI->DestroyOptions(m_pOptions);
    // The listing's request is over (the runner waited for the worker) before the template goes.
    if (m_pCore && m_status.GetStatus() == kResultPrepared) m_pCore->WaitForWorker();
    m_pTemplate.reset();
}

bool MultiInstanceSelectionBehaviour::Accepts(EResult incoming)
{
    if (incoming == kResultRunning || incoming == kResultInstanceDeleted) return true;
    return BaseBehaviour::Accepts(incoming);
}

bool MultiInstanceSelectionBehaviour::Configure(EResult /*incoming*/)
{
    // Execute uses the item UI and the layer state without checking them again, so a context
    // lacking either is refused here.
    if (!m_pContext || !m_pContext->pItemSelection || !m_pContext->pLayerState) return false;
    if (!m_dialogs.Acquire(m_pContext->pDispatcher)) return false;
    m_pUI = m_pContext->pItemSelection;
    // Without a flow every flag reads as false: the count always runs, and an empty result leads
    // to the message of step 9.
    auto flag = [this](const char* name) { return m_pFlow && m_pFlow->GetBool(ZUN::CObjectId(name)); };
    m_bNeedOverwriteConfirm = flag("NeedOverwriteConfirm");
    m_bAddNewInstanceInList = flag("AddNewInstanceInList");
    m_bSkipOnAlreadySelected = flag("SkipOnAlreadySelected");
    m_bSelectFirstOnEmpty = flag("SelectFirstOnEmpty");
    m_bLetSelectCorruptedItems = flag("LetSelectCorruptedItems");
    SetStep(0);
    return true;
}

// The two package flags act separately. Multi-slot only gives an empty name and slot 0;
// multi-instance only gives "NewSaveInstance" and slot -1; both give that name and slot 0. A
// package with neither flag, or one not found, gets an empty name and slot -1.
void MultiInstanceSelectionBehaviour::ChooseNewInstance()
{
    const PackageDescriptor* package = m_pCore ? m_pCore->FindPackage(GetOperationPackage()) : nullptr;
    const bool multiInstance = package && package->isMultiInstance;
    const bool multiSlot = package && package->isMultiSlot;
    m_pContext->pLayerState->SetCurrentInstance(GetOperationPackage(), multiInstance ? kNewInstanceName : "",
                                                multiSlot ? 0 : -1);
}

// Returns true when the step moved on or finished, false while it still waits for the worker, the
// player or the page.
bool MultiInstanceSelectionBehaviour::Execute()
{
    // Guards the work that starts a step, so later ticks of a waiting step only poll.
    const bool entered = EnterTick();
    const PackageDescriptor* package = m_pCore ? m_pCore->FindPackage(GetOperationPackage()) : nullptr;
    switch (GetStep()) {
    case 0: SetStep(m_bSkipOnAlreadySelected ? 1 : 3); return true;
    case 1: {
        const LayerState::CurrentInstance* current =
            m_pContext->pLayerState->FindCurrentInstance(GetOperationPackage());
        // Slot 0 is a valid choice; only a negative slot, or no current instance, counts as
        // unchosen. A package that is both multi-slot and multi-instance needs a slot and a name
        // to skip the list.
        const bool noSlot = package && package->isMultiSlot && (!current || current->slot < 0);
        const bool noName = package && package->isMultiInstance && (!current || current->name.empty());
        if (noSlot || noName) {
            SetStep(3);
        } else {
            m_eResult = kResultSuccess;
            SetStep(11);
        }
        return true;
    }
    case 3:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            // A multi-slot package whose shared file is damaged cannot list its slots: the
            // player is asked whether to delete it first.
            if (package && package->isMultiSlot && m_pCore->GetDevice().IsSharedFileDamaged(*package)) {
                SetStep(8);
                return true;
            }
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kCount, nullptr, 0, nullptr, -1, false);
        }
        if (!HasOperationEnded()) return false;
        // Read only once the operation has ended; step 5 sizes the list with it.
        m_iCountedInstances = m_request.m_iCountedInstances;
        // No page is open yet, so a failure goes straight to 11 without the closing step.
        if (m_status.GetStatus() != kResultSuccess) {
            m_eResult = m_status.GetStatus();
            SetStep(11);
        } else if (m_iCountedInstances > 0) {
            SetStep(4);
        } else if (m_bSelectFirstOnEmpty) {
            // With a count of 0 and this flag set, the new instance is chosen without showing a
            // list; without the flag the player gets the message of step 9.
            ChooseNewInstance();
            m_eResult = kResultSuccess;
            SetStep(11);
        } else {
            SetStep(9);
        }
        return true;
    case 4: {
        m_pResponse = m_pUI->CreateResponse();
        m_pOptions = m_pUI->CreateOptions();
        if (!m_pResponse || !m_pOptions) {
            // No list to show: nothing to choose from.
            if (m_pResponse) m_pUI->DestroyResponse(m_pResponse);
            if (m_pOptions) m_pUI->DestroyOptions(m_pOptions);
            m_eResult = kResultUnavailable;
            SetStep(11);
            return true;
        }
        const bool multiInstance = package && package->isMultiInstance;
        const bool multiSlot = package && package->isMultiSlot;
        // A multi-slot package never gets the new-instance button, even when the flow asks for it.
        m_pOptions->SetOption(ZUN::CObjectId("LetShowNewInstanceButton"), m_bAddNewInstanceInList && !multiSlot);
        m_pOptions->SetOption(ZUN::CObjectId("MaxInstances"), int32_t(multiInstance ? package->maxInstances : 1));
        m_pOptions->SetOption(ZUN::CObjectId("NeedOverwriteConfirm"), m_bNeedOverwriteConfirm);
        m_pOptions->SetOption(ZUN::CObjectId("LetSelectCorruptedItems"), m_bLetSelectCorruptedItems);
        // The page gets the list before it opens; the items arrive in step 5.
        m_pUI->SetItemList(&m_list);
        if (!m_pUI->Show(GetOperationPackage(), m_pResponse, m_pOptions)) {
            // No page for the package, or it could not open: there is no list to close.
            m_pUI->SetItemList(nullptr);
            m_pUI->DestroyResponse(m_pResponse);
            m_pUI->DestroyOptions(m_pOptions);
            m_eResult = kResultUnavailable;
            SetStep(11);
            return true;
        }
        SetStep(5);
        return true;
    }
    case 5:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            m_pUI->ShowBusy();
            // The template is kept, so a repeated listing uses the same one.
            if (!m_pTemplate) {
                m_pTemplate = TemplateBinderFactory::GetInstance()->Create(GetOperationPackage());
                if (!m_pTemplate) {
                    // A package the game registered no item for cannot be listed.
                    m_eResult = kResultRefused;
                    // The page is already open, so the failure leaves through step 7, which passes
                    // this flag to Close.
                    m_bError = true;
                    SetStep(7);
                    return true;
                }
                m_pTemplate->SetOwner(&m_list);
            }
            // A listing again (after a deletion) replaces the items.
            for (size_t i = m_list.GetPublishedCount(); i-- > 0;) m_list.Take(i);
            m_list.Begin(size_t(m_iCountedInstances));
            // These pointers must follow the Reset above, which clears them. The request only
            // borrows the template and the list, both members of this step.
            m_request.m_pTemplate = m_pTemplate.get();
            m_request.m_pItemList = &m_list;
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kEnumerate, nullptr, 1, nullptr, -1,
                          false);
        }
        if (!HasOperationEnded()) return false;
        // Publishing waits for the end of the operation and also happens after a failure, but the
        // page is told to update only on success.
        m_list.Publish();
        m_list.End();
        if (m_status.GetStatus() == kResultSuccess) {
            m_pUI->UpdateItems();
            m_pUI->ShowReady();
            SetStep(6);
        } else {
            m_eResult = m_status.GetStatus();
            m_bError = true;
            SetStep(7);
        }
        return true;
    case 6: {
        const ZUN::CObjectId response = m_pResponse->GetResponse();
        // The result is set before the page closes; step 7 leaves it alone and carries it to step
        // 11.
        if (response.IsEqual(kBackResponse)) {
            m_eResult = kResultBack;
            SetStep(7);
            return true;
        }
        if (!response.IsEqual(kItemSelected)) return false;
        // No selected item means the new-instance row was chosen. Any response other than back or
        // selected keeps the step waiting.
        if (const SelectableObj* item = m_pResponse->GetSelectedItem())
            m_pContext->pLayerState->SetCurrentInstance(GetOperationPackage(), item->GetInstanceName(), item->m_iSlot);
        else
            ChooseNewInstance();
        m_eResult = kResultSuccess;
        SetStep(7);
        return true;
    }
    case 7:
        if (entered) {
            // A list whose page is gone already hears no more: it counts as closed.
            m_bListGone = !m_pUI->Close(m_bError);
            m_bError = false;
        }
        if (!m_bListGone && !m_pResponse->GetResponse().IsEqual(kClosedResponseId)) return false;
        m_bListGone = false;
        // The list and the response are withdrawn only after the page has closed or proved gone,
        // since until then it may use them.
        m_pUI->SetItemList(nullptr);
        m_pUI->DestroyResponse(m_pResponse);
        SetStep(11);
        return true;
    // Reached only from the player's answer in step 8.
    case 2:
        // The damaged shared instance goes: exactly the one the device found damaged.
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kDelete, nullptr, 0,
                          package ? package->name.c_str() : nullptr, -1, false);
        }
        if (!HasOperationEnded()) return false;
        if (m_status.GetStatus() == kResultSuccess) {
            // Deleted: select again.
            m_eResult = kResultInstanceDeleted;
            SetStep(0);
        } else {
            m_eResult = m_status.GetStatus();
            SetStep(11);
        }
        return true;
    // Deleting keeps the selection going through step 2, while the other two answers end it with
    // their own result. An unknown answer keeps waiting.
    case 8: {
        if (entered) m_dialogs.Ask(Ids::kCorrupted, {"Abort", "SelectDevice", "DeleteAndSave"}, GetPackageUIName());
        if (!m_dialogs.IsAnswered()) return false;
        const ZUN::CObjectId answer = m_dialogs.GetResponse();
        if (answer.IsEqual(Ids::kAbort)) {
            m_eResult = kResultAborted;
            SetStep(11);
        } else if (answer.IsEqual(Ids::kSelectDevice)) {
            m_eResult = kResultSelectDevice;
            SetStep(11);
        } else if (answer.IsEqual(Ids::kDeleteAndSave)) {
            SetStep(2);
        } else {
            return false;
        }
        return true;
    }
    case 9:
        if (entered) m_dialogs.Ask(Ids::kAllSlotsEmpty, {"Ok"}, GetPackageUIName());
        if (!m_dialogs.IsAnswered() || !m_dialogs.GetResponse().IsEqual(Ids::kOk)) return false;
        // Only Ok ends the message, and no current instance is set.
        m_eResult = kResultAllSlotsEmpty;
        SetStep(11);
        return true;
    case 11: Finish(); return true;
    default: return false;
    }
}

} // namespace SaveSystem
