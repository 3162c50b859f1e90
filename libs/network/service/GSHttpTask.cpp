/*
 * Holds the state and the endings that file transfers share. A derived task starts its transfer
 * and sets m_iRequestId; CheckRequestSent then either fails the task or keeps it from being
 * released while the transfer runs. HTTP failures go through OnHttpResult, which maps them and
 * finishes the task, and callbacks get back to the task through FindTransferTask.
 */
#include "libs/network/service/GSHttpTask.h"

#include "libs/network/service/GS_System.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

GSHttpTask::GSHttpTask()
{
    SetTimeout(kTimeoutSeconds);
}

int32_t GSHttpTask::MapResult(int32_t httpResult)
{
    switch (httpResult) {
    case OnlineKit::kHttpSuccess: return GSTaskCode_Success;
    case OnlineKit::kHttpOutOfMemory: return GSTaskCode_OutOfMemory;
    case OnlineKit::kHttpBufferOverflow: return GSTaskCode_BufferOverflow;
    case 9: return GSTaskCode_NoPermission;
    case 11: return GSTaskCode_FileNotFound;
    case OnlineKit::kHttpFileTooBig: return GSTaskCode_FileTooBig;
    case OnlineKit::kHttpRequestCancelled: return GSTaskCode_Cancelled;
    default: return GSTaskCode_Failed;
    }
}

void GSHttpTask::OnServiceEnd()
{
    GS_TaskLock lock(*this);
    // Ends the task first, so a completion raised by the cancel finds it no longer running and
    // cannot change its code.
    GSTask::OnServiceEnd();
    if (m_iRequestId < 0) return;
    if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance()) system->CancelHttpRequest(m_iRequestId);
    m_iRequestId = -1;
    SetReleasable(true);
}

int32_t GSHttpTask::GetProgress()
{
    GS_TaskLock lock(*this);
    if (m_iTotalBytes <= 0 || m_iDoneBytes <= 0) return 0;
    // Multiplied in 64 bits, because 30000000 of 60000000 bytes gives 3000000000 before the
    // division, past int32_t; the result is 50.
    return int32_t(int64_t(m_iDoneBytes) * 100 / m_iTotalBytes);
}

int32_t GSHttpTask::GetHttpResult()
{
    GS_TaskLock lock(*this);
    return m_iHttpResult;
}

int32_t GSHttpTask::GetRequestId()
{
    GS_TaskLock lock(*this);
    return m_iRequestId;
}

void GSHttpTask::OnHttpResult(int32_t result)
{
    GS_TaskLock lock(*this);
    m_iHttpResult = result;
    m_iRequestId = -1;
    Finish(OnlineTaskResult(0, MapResult(result)));
}

void GSHttpTask::CheckRequestSent()
{
    if (m_iRequestId < 0) OnHttpResult(kNoFileServerHeader);
    else SetReleasable(false);
}

OnlineKit::RecordStorage* GSHttpTask::GetStorage()
{
    GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    return system ? system->GetRecordStorage() : nullptr;
}

// The caller's hold keeps the task alive, so it must outlast the use of the returned pointer. Null
// means no such task, or one of another kind.
GSHttpTask* GSHttpTask::FindTransferTask(int32_t taskId, SharedHandle<GameSpy::IGS_Task>& hold)
{
    GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    if (!system || !system->FindTask(taskId, hold)) return nullptr;
    return dynamic_cast<GSHttpTask*>(hold.Get());
}

} // namespace NET
