/*
 * Carries one core request from preparation to its end for the steps derived from this class.
 * Preparation leaves a status that decides how the end is learned: a prepared request gets a
 * completion callback, while a refusal counts as the end at once. Both ways raise
 * `m_bOperationEnded`, which the worker's thread may set and the ticking thread takes through
 * `HasOperationEnded`. The result code stays in the request's status, so a step reads it there
 * after taking the flag.
 */
#include "libs/savesystem/CoreBaseBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BindingTable.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SaveDialogIds.h"
#include "libs/savesystem/SaveSystemCore.h"

namespace SaveSystem {

CoreBaseBehaviour::CoreBaseBehaviour() = default;

CoreBaseBehaviour::~CoreBaseBehaviour()
{
    // A request still on the worker keeps this behaviour's status: it must end first. The
    // runner waits for the worker before deleting a step, so this is the last guard only.
    if (m_pCore && m_status.GetStatus() == kResultPrepared) m_pCore->WaitForWorker();
    // The callback captures this behaviour, so it is dropped before the object goes away.
    m_status.SetCompletionCallback(nullptr);
}

void CoreBaseBehaviour::PrepareCoreRequest(OperationRequest& request, const ZUN::CObjectId& packageId, int32_t kind,
                                           const RequestFilter* filter, int32_t mask, const char* name, int32_t slot)
{
    // Without a core no completion can come, so the refusal and the end are recorded here;
    // otherwise a step polling `HasOperationEnded` would wait forever.
    if (!m_pCore) {
        if (request.m_pStatus) request.m_pStatus->SetStatus(kResultRefused);
        m_bOperationEnded = true;
        return;
    }
    m_pCore->PrepareRequest(&request, packageId, kind, filter, mask, name, slot);
    AwaitCompletion(request);
}

void CoreBaseBehaviour::PrepareCoreModeRequest(OperationRequest& request, int32_t mode)
{
    if (!m_pCore) {
        if (request.m_pStatus) request.m_pStatus->SetStatus(kResultRefused);
        m_bOperationEnded = true;
        return;
    }
    m_pCore->PrepareModeRequest(&request, mode);
    AwaitCompletion(request);
}

void CoreBaseBehaviour::PrepareAndRun(OperationRequest& request, const ZUN::CObjectId& packageId, int32_t kind,
                                      const RequestFilter* filter, int32_t mask, const char* name, int32_t slot,
                                      bool bind)
{
    PrepareCoreRequest(request, packageId, kind, filter, mask, name, slot);
    // A refusal has already raised the end flag during preparation, so the caller still sees an
    // end although nothing runs.
    if (!request.m_pStatus || request.m_pStatus->GetStatus() != kResultPrepared) return;
    if (bind) AttachBindings(request);
    RunCoreRequest(request);
}

const ZUN::CObjectId& CoreBaseBehaviour::GetOperationPackage() const
{
    // The function returns a reference, so the fallback id has to outlive the call.
    static const ZUN::CObjectId kNone;
    return m_pContext && m_pContext->pLayerState ? m_pContext->pLayerState->GetOperationPackage() : kNone;
}

void CoreBaseBehaviour::GetWorkInstance(std::string& name, int32_t& slot) const
{
    name = m_pContext && m_pContext->pLayerState ? m_pContext->pLayerState->GetOperationName() : std::string();
    slot = m_pHandle ? m_pHandle->m_iInstanceSlot : -1;
    // One given value is enough to skip the fallback: name "" with slot 3 stays as it is, and only
    // "" together with -1 looks up the current instance.
    if (!name.empty() || slot != -1 || !m_pContext || !m_pContext->pLayerState) return;
    if (const LayerState::CurrentInstance* current =
            m_pContext->pLayerState->FindCurrentInstance(GetOperationPackage())) {
        if (!current->name.empty()) name = current->name;
        if (current->slot >= 0) slot = current->slot;
    }
}

std::u16string CoreBaseBehaviour::GetPackageUIName() const
{
    if (!m_pCore) return {};
    const PackageDescriptor* package = m_pCore->FindPackage(GetOperationPackage());
    return package ? m_pCore->GetDevice().ResolveText(package->uiName) : std::u16string();
}

void CoreBaseBehaviour::AwaitCompletion(OperationRequest& request)
{
    if (!request.m_pStatus) return;
    // The callback is in place before the request runs, so even a request that ends immediately on
    // the worker is noticed.
    if (request.m_pStatus->GetStatus() == kResultPrepared)
        request.m_pStatus->SetCompletionCallback([this](EResult status) { OnRequestEnded(status); });
    else
        m_bOperationEnded = true; // refused: its refusal is its end, no completion will come
}

bool CoreBaseBehaviour::RunModeStep(int32_t mode)
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 1:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            PrepareCoreModeRequest(m_request, mode);
            // A refused mode request is not run, but its end flag is already up, so the check
            // below passes in this same tick.
            if (m_status.GetStatus() == kResultPrepared) RunCoreRequest(m_request);
        }
        // Taking the flag also clears it, so this passes once per request and the result is copied
        // in that same tick.
        if (!HasOperationEnded()) return false;
        m_eResult = m_status.GetStatus();
        SetStep(2);
        return true;
    case 2:
        if (entered) Finish();
        return true;
    default: return false;
    }
}

EResult CoreBaseBehaviour::RunCoreRequest(OperationRequest& request, bool asynchronous)
{
    if (!m_pCore) return kResultRefused;
    const EResult run = m_pCore->Run(&request, asynchronous);
    // A request the core refused never completes: its refusal is its end.
    if (run != kResultStarted && run != kResultSuccess && request.m_pStatus &&
        request.m_pStatus->GetStatus() == kResultPrepared) {
        request.m_pStatus->SetStatus(run);
        OnRequestEnded(run);
    }
    return run;
}

bool CoreBaseBehaviour::AttachBindings(OperationRequest& request)
{
    return m_pContext && m_pContext->pBindings ? m_pContext->pBindings->AttachBindings(request) : true;
}

void CoreBaseBehaviour::OnRequestEnded(EResult status)
{
    if (m_pHandle) m_pHandle->NotifyOperationEnd(status);
    OnCoreOperationEnd(status);
    // The flag goes up last: once it is visible, the ticking thread may move to the next step, and
    // by then the handle and the override have been told.
    m_bOperationEnded = true;
}

bool CoreBaseBehaviour::AskNoSpace(BehaviourDialogs& dialogs, bool entered, const ZUN::CObjectId& dialog,
                                   EResult abortResult, int32_t endStep, int32_t listStep)
{
    if (entered) {
        const uint64_t requiredKB = m_request.GetRequiredKB();
        dialogs.Ask(dialog, {"Abort", "SelectDevice", "DeleteFromAList"}, GetPackageUIName(), &requiredKB);
    }
    if (!dialogs.IsAnswered()) return false;
    const ZUN::CObjectId answer = dialogs.GetResponse();
    if (answer.IsEqual(SaveDialogIds::kAbort)) {
        m_eResult = abortResult;
        SetStep(endStep);
    } else if (answer.IsEqual(SaveDialogIds::kSelectDevice)) {
        m_eResult = kResultSelectDevice;
        SetStep(endStep);
    } else if (answer.IsEqual(SaveDialogIds::kDeleteFromAList)) {
        // `m_eResult` is left as it was, because the operation goes on with the list instead of
        // ending.
        SetStep(listStep);
    } else {
        // An unknown answer counts as no answer: the step stays and the response is looked at
        // again in a later tick.
        return false;
    }
    return true;
}

} // namespace SaveSystem
