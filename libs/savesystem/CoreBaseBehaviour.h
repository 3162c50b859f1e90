// A step that asks the save core for storage work: it prepares one request at a time on the
// main thread, has the bindings of its package attached, runs the request on the core's
// worker and learns of its end through the request's status. The end reaches the operation
// handle's subscribers and `OnCoreOperationEnd` on the worker's thread; `Execute` sees it in
// a later tick through `HasOperationEnded`.
#pragma once
#include <atomic>

#include "libs/savesystem/BaseBehaviour.h"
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
    // True once after each ended request.
    bool HasOperationEnded() { return m_bOperationEnded.exchange(false); }

    SaveSystemCore* m_pCore = nullptr;
    OperationStatus m_status;
    OperationRequest m_request{&m_status};

private:
    void OnRequestEnded(EResult status);

    std::atomic<bool> m_bOperationEnded{false};
};

} // namespace SaveSystem
