// A step that asks the save core for storage work: it prepares one request at a time on the
// main thread, has the bindings of its package attached, runs the request on the core's
// worker and learns of its end through the request's status. The end reaches the operation
// handle's subscribers and `OnCoreOperationEnd` on the worker's thread; `Execute` sees it in
// a later tick through `HasOperationEnded`.
#pragma once
#include <atomic>
#include <string>

#include "libs/savesystem/BaseBehaviour.h"
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/OperationRequest.h"
#include "libs/savesystem/OperationStatus.h"

namespace SaveSystem {

class CoreBaseBehaviour : public BaseBehaviour {
public:
    CoreBaseBehaviour();
    ~CoreBaseBehaviour() override;

    void SetCore(SaveSystemCore* core) override { m_pCore = core; }
    // Called on the thread that ran the request, once per request.
    virtual void OnCoreOperationEnd(EResult /*status*/) {}

protected:
    // The core's preparation; a prepared request (27) reports its end to this behaviour.
    void PrepareCoreRequest(OperationRequest& request, const ZUN::CObjectId& packageId, int32_t kind,
                            const RequestFilter* filter, int32_t mask, const char* name, int32_t slot);
    void PrepareCoreModeRequest(OperationRequest& request, int32_t mode);
    EResult RunCoreRequest(OperationRequest& request, bool asynchronous = true);
    // The game objects bound to the request's package reach its targets; false when a bound
    // special text file could not be attached.
    bool AttachBindings(OperationRequest& request);
    // Prepares the request and, once it is prepared, attaches its bindings and runs it; a
    // refused one has ended with its refusal.
    void PrepareAndRun(OperationRequest& request, const ZUN::CObjectId& packageId, int32_t kind,
                       const RequestFilter* filter, int32_t mask, const char* name, int32_t slot, bool bind);
    // The instance a save, load, delete or space check works on: the operation's name and
    // the handle's slot, or, when neither is given, the package's current instance.
    void GetWorkInstance(std::string& name, int32_t& slot) const;
    // The package of the running operation.
    const ZUN::CObjectId& GetOperationPackage() const;
    // The package's "UIName" as the player reads it (the "SaveName" of the save dialogs).
    std::u16string GetPackageUIName() const;
    // True once after each ended request.
    bool HasOperationEnded() { return m_bOperationEnded.exchange(false); }

    // Step bookkeeping of the behaviours' machines: a step's entry action runs on the first
    // tick the behaviour spends in it. Call once at the start of each `Execute`; true when
    // the current step is entered in this tick.
    bool EnterTick()
    {
        const bool entered = m_iStep != m_iLastTickStep;
        m_iLastTickStep = m_iStep;
        return entered;
    }
    void SetStep(int32_t step) { m_iStep = step; }
    int32_t GetStep() const { return m_iStep; }
    // The step that tells the player there is no room for the save and asks what to do:
    // "Abort" ends with `abortResult` and "SelectDevice" with the device choice, both through
    // `endStep`; "DeleteFromAList" goes to `listStep`. False while the player has not answered.
    bool AskNoSpace(BehaviourDialogs& dialogs, bool entered, const ZUN::CObjectId& dialog, EResult abortResult,
                    int32_t endStep, int32_t listStep);
    // The whole machine of a step that runs one request of the device's instance list (mode
    // 0 fills it, 1 empties it): step 1 runs it, step 2 finishes with its status.
    bool RunModeStep(int32_t mode);

    SaveSystemCore* m_pCore = nullptr;
    OperationStatus m_status;
    OperationRequest m_request{&m_status};

private:
    void OnRequestEnded(EResult status);
    void AwaitCompletion(OperationRequest& request);

    std::atomic<bool> m_bOperationEnded{false};
    int32_t m_iStep = 0;
    int32_t m_iLastTickStep = -1;
};

} // namespace SaveSystem
