// The online task's two steps: the service thread sends the request and watches the
// countdown, the main thread reports the result to the menu's handlers and observers.
#include "libs/network/service/GSTask.h"

#include "libs/network/service/GS_System.h"

namespace NET {

using GameSpy::GS_TaskLock;

GSTask::GSTask() = default;

GSTask::~GSTask()
{
    m_operationHandler.Release();
    m_eventHandler.Release();
}

void GSTask::SetOperationHandler(const SharedHandle<IRSOperationHandler>& handler)
{
    GS_TaskLock lock(*this);
    m_operationHandler = handler;
}

void GSTask::SetEventHandler(const SharedHandle<IRSEventHandler>& handler)
{
    GS_TaskLock lock(*this);
    m_eventHandler = handler;
}

void GSTask::ReleaseEventHandler()
{
    GS_TaskLock lock(*this);
    m_eventHandler.Release();
}

int32_t GSTask::GetState()
{
    GS_TaskLock lock(*this);
    return m_iState;
}

OnlineTaskResult GSTask::GetResult()
{
    GS_TaskLock lock(*this);
    return m_result;
}

bool GSTask::IsReleasable()
{
    GS_TaskLock lock(*this);
    return m_bReleasable;
}

// A releasable task may go at once. One still waiting for its reply may go only when the service
// has no instance or no longer pumps.
bool GSTask::CanRelease()
{
    GS_TaskLock lock(*this);
    if (m_bReleasable) return true;
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    return m_bReleaseWhenOffline && !(system && system->IsPumping());
}

void GSTask::OnServiceError()
{
    GS_TaskLock lock(*this);
    // Idle, StartRequested and Running are 0 to 2 and the ended states 3 to 5, so a task that has
    // already ended keeps its result.
    if (m_iState <= GSTaskState_Running) Finish(OnlineTaskResult(0, GSTaskCode_Failed));
}

void GSTask::OnServiceEnd()
{
    GS_TaskLock lock(*this);
    if (m_iState <= GSTaskState_Running) Finish(OnlineTaskResult(0, GSTaskCode_Cancelled));
}

// Only leaves a flag, which the next Update turns into OnServiceEnd. A task cancelled before its
// first Update still sends its request and is then ended in that same Update.
void GSTask::Cancel()
{
    GS_TaskLock lock(*this);
    m_bCancelRequested = true;
}

void GSTask::SetResult(const OnlineTaskResult& result)
{
    GS_TaskLock lock(*this);
    Finish(result);
}

bool GSTask::OnReplyArrived(const OnlineTaskResult& result)
{
    GS_TaskLock lock(*this);
    // Set before the state test: after a cancel or time-out this late reply is what lets the task
    // go, though its result is dropped.
    m_bReleasable = true;
    if (m_iState != GSTaskState_Running) return false;
    Finish(result);
    return true;
}

void GSTask::Start()
{
    GS_TaskLock lock(*this);
    m_iState = GSTaskState_StartRequested;
    m_bCountdownRunning = false;
    // The countdown starts here, not at the send. A time-out of 0 leaves the flag off, so
    // CheckTimeout returns without reading the timer.
    if (m_iTimeout != 0) {
        m_countdown.StartSeconds(static_cast<uint32_t>(m_iTimeout));
        m_bCountdownRunning = true;
    }
    if (m_operationHandler) m_operationHandler->OnStart();
}

// Records the end without calling a handler: report state 1 leaves that to the next Complete. The
// result must be set before ApplyResult, which derives the state from it.
void GSTask::Finish(const OnlineTaskResult& result)
{
    m_result = result;
    m_iReportState = 1;
    m_bCountdownRunning = false;
    ApplyResult();
}

void GSTask::ApplyResult()
{
    // Success needs source 0 as well as code 0; code 0 from another source ends in the last branch
    // as a failure.
    if (m_result.GetSource() == 0 && m_result.GetCode() == GSTaskCode_Success) {
        m_iState = GSTaskState_Succeeded;
        m_bReleasable = true;
    } else if (m_result.GetCode() == GSTaskCode_Cancelled) {
        // The kit request may still be out: its reply makes the task releasable.
        m_iState = GSTaskState_Cancelled;
    } else if (m_result.GetCode() == GSTaskCode_TimeOut) {
        // As after a cancel, the releasable flag is left alone, because the reply may still be on
        // its way.
        m_iState = GSTaskState_Failed;
    } else {
        m_iState = GSTaskState_Failed;
        m_bReleasable = true;
    }
}

void GSTask::CheckTimeout()
{
    if (!m_bCountdownRunning || m_countdown.GetRemainingSeconds() != 0) return;
    m_bCountdownRunning = false;
    if (m_iState == GSTaskState_Running) {
        m_iState = GSTaskState_Failed;
        Finish(OnlineTaskResult(0, GSTaskCode_TimeOut));
    }
}

int32_t GSTask::Update()
{
    GS_TaskLock lock(*this);
    if (m_iState == GSTaskState_StartRequested) {
        // Running is set before the send because OnReplyArrived turns away the result in any other
        // state.
        m_iState = GSTaskState_Running;
        SendRequest();
        CheckRequestSent();
        if (m_iState == GSTaskState_Failed) m_bCountdownRunning = false;
    }
    CheckTimeout();
    if (m_bCancelRequested) {
        m_bCancelRequested = false;
        OnServiceEnd();
    }
    return m_iState;
}

void GSTask::NotifyHandled(int32_t outcome)
{
    const bool succeeded = m_iState == GSTaskState_Succeeded;
    Notify(succeeded ? GSTaskEvent_SucceededHandled : GSTaskEvent_FailedHandled, outcome == 3 ? 1 : 0);
}

void GSTask::Complete()
{
    GS_TaskLock lock(*this);
    CheckTimeout();
    bool notified = false;
    if (m_iReportState == 1) {
        m_iReportState = 2;
        if (m_operationHandler) m_operationHandler->OnEnd();
        int32_t outcome = 2;
        // An answer of 2 or 3 means the handler is done. After any other, report state 2 stays and
        // Poll is asked, from this same call on, until it gives 2 or 3. Without a handler 2 is
        // assumed, so both events go out in one call.
        if (m_eventHandler) outcome = m_eventHandler->OnResult(m_result);
        // Runs after the event handler's OnResult but before the observers' event, so what
        // OnSucceeded copies is in place for the observers, not yet for OnResult.
        if (m_result.GetSource() == 0 && m_result.GetCode() == GSTaskCode_Success) OnSucceeded();
        Notify(m_iState == GSTaskState_Succeeded ? GSTaskEvent_Succeeded : GSTaskEvent_Failed, 0);
        if (outcome == 2 || outcome == 3) {
            NotifyHandled(outcome);
            notified = true;
        }
    }
    if (m_iReportState == 2 && !notified) {
        const int32_t outcome = m_eventHandler ? m_eventHandler->Poll() : 2;
        if (outcome == 2 || outcome == 3) {
            NotifyHandled(outcome);
            notified = true;
        }
    }
    // Told once: an owner that keeps stepping a cancelled task (it only lets go on 3 and 4)
    // must not hear the handler's end again every frame.
    if (notified) m_iReportState = 3;
}

} // namespace NET
