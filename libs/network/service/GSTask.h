// One request of the game to the online service's storage and file servers (or one step of a
// task list): carries the request to the service thread and its result back, times itself
// out, and tells the menu's handlers and the observers how it ended.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/WallTimer.h"
#include "libs/network/base/OnlineTaskResult.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/service/IGS_Task.h"
#include "libs/network/service/IRSEventHandler.h"
#include "libs/network/service/IRSOperationHandler.h"

namespace NET {

enum GSTaskState : int32_t {
    GSTaskState_Idle = 0,
    GSTaskState_StartRequested = 1,
    GSTaskState_Running = 2,
    GSTaskState_Succeeded = 3,
    GSTaskState_Failed = 4,
    GSTaskState_Cancelled = 5,
};

// The codes of a task's result that the menus turn into dialogs.
enum GSTaskCode : int32_t {
    GSTaskCode_Success = 0,
    GSTaskCode_Cancelled = 2,
    GSTaskCode_OutOfMemory = 6,
    GSTaskCode_FileNotFound = 7,
    GSTaskCode_FileTooBig = 8,
    GSTaskCode_BufferOverflow = 9,
    GSTaskCode_RecordLimitReached = 11,
    GSTaskCode_NoPermission = 16,
    GSTaskCode_TimeOut = 18,
    GSTaskCode_DatabaseUnavailable = 19,
    GSTaskCode_ServiceDisabled = 20,
    GSTaskCode_Failed = 21,
};

// Observer events: 0 / 2 the result is reported (success / otherwise), 1 / 3 the event
// handler has finished with it.
enum GSTaskEvent : int32_t {
    GSTaskEvent_Succeeded = 0,
    GSTaskEvent_SucceededHandled = 1,
    GSTaskEvent_Failed = 2,
    GSTaskEvent_FailedHandled = 3,
};

class GSTask : public GameSpy::IGS_Task, public IObject {
public:
    GSTask();
    ~GSTask() override;

    void Complete() override;
    int32_t Update() override;
    // While a kit request is out the task must stay findable for its reply; a service that
    // no longer pumps will never answer.
    bool CanRelease() override;
    void OnServiceError() override;
    void OnServiceEnd() override;
    virtual void Cancel();
    virtual int32_t GetProgress() { return 0; }
    virtual void OnSucceeded() {}

    void SetOperationHandler(const SharedHandle<IRSOperationHandler>& handler);
    void SetEventHandler(const SharedHandle<IRSEventHandler>& handler);
    void ReleaseEventHandler();

    // Ends the task with the code (the owner's way to end a task without a request).
    void SetResult(const OnlineTaskResult& result);
    int32_t GetState();
    OnlineTaskResult GetResult();
    int32_t GetTimeout() const { return m_iTimeout; }
    bool IsReleasable();

    // The reply to this task's kit request has come back; only a running task takes it.
    // Answers whether the task was running (the caller then stores the reply's data).
    bool OnReplyArrived(const OnlineTaskResult& result);

protected:
    virtual void SendRequest() = 0;
    // Right after SendRequest: mark the request outstanding, or fail the task.
    virtual void CheckRequestSent() = 0;

    // Both under the lock.
    void Start();
    void Finish(const OnlineTaskResult& result);
    void SetTimeout(int32_t seconds) { m_iTimeout = seconds; }
    void SetReleasable(bool releasable) { m_bReleasable = releasable; }

    int32_t m_iState = GSTaskState_Idle;

private:
    void ApplyResult();
    void CheckTimeout();
    void NotifyHandled(int32_t outcome);

    // Seconds; 0 for none (task lists).
    int32_t m_iTimeout = 30;
    WallTimer m_countdown;
    bool m_bCountdownRunning = false;
    bool m_bCancelRequested = false;
    // 0 nothing to report, 1 result to report, 2 result reported, 3 the handler's end told.
    int32_t m_iReportState = 0;
    OnlineTaskResult m_result;
    SharedHandle<IRSOperationHandler> m_operationHandler;
    SharedHandle<IRSEventHandler> m_eventHandler;
    bool m_bReleasable = true;
    bool m_bReleaseWhenOffline = true;
};

} // namespace NET
