/*
 * Gives record storage requests their common course: the check after sending, the reply and the
 * mapping of results. m_uiRequest is nonzero while a request is out and 0 otherwise. A derived
 * task's callback looks the task up by id and calls OnReply, which clears the request and hands
 * the mapped code to OnReplyArrived.
 */
#include "libs/network/service/GSSakeTask.h"

#include "libs/network/service/GS_System.h"
#include "libs/network/service/SakeFields.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

int32_t GSSakeTask::MapResult(int32_t kitResult)
{
    switch (kitResult) {
    case 0: return GSTaskCode_Success;
    case OnlineKit::kRecordResultServiceDisabled: return GSTaskCode_ServiceDisabled;
    case OnlineKit::kRecordResultTimedOut: return GSTaskCode_TimeOut;
    case OnlineKit::kRecordResultOutOfMemory: return GSTaskCode_OutOfMemory;
    case OnlineKit::kRecordResultDatabaseUnavailable: return GSTaskCode_DatabaseUnavailable;
    case OnlineKit::kRecordResultNoPermission: return GSTaskCode_NoPermission;
    case OnlineKit::kRecordResultRecordLimitReached: return GSTaskCode_RecordLimitReached;
    default: return GSTaskCode_Failed;
    }
}

int32_t GSSakeTask::GetKitResult()
{
    GS_TaskLock lock(*this);
    return m_iKitResult;
}

bool GSSakeTask::IsRequestOut()
{
    GS_TaskLock lock(*this);
    return m_uiRequest != 0;
}

void GSSakeTask::OnReply(int32_t kitResult)
{
    GS_TaskLock lock(*this);
    m_iKitResult = kitResult;
    m_uiRequest = 0;
    OnReplyArrived(OnlineTaskResult(0, MapResult(kitResult)));
}

void GSSakeTask::CheckRequestSent()
{
    // A request id of 0, as when there is no storage, goes through OnReply like a real failure, so
    // the task need not wait for its time-out.
    if (m_uiRequest != 0) SetReleasable(false);
    else OnReply(OnlineKit::kRecordResultNotSent);
}

void GSSakeTask::OnServiceEnd()
{
    GS_TaskLock lock(*this);
    GSTask::OnServiceEnd();
    // The request is forgotten here, not cancelled; its callback may still come and looks the task
    // up by id.
    m_uiRequest = 0;
}

OnlineKit::RecordStorage* GSSakeTask::GetStorage()
{
    GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    return system ? system->GetRecordStorage() : nullptr;
}

GSSakeTask* GSSakeTask::FindStorageTask(int32_t taskId, SharedHandle<GameSpy::IGS_Task>& hold)
{
    GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    if (!system || !system->FindTask(taskId, hold)) return nullptr;
    return dynamic_cast<GSSakeTask*>(hold.Get());
}

void GSSakeTask::ToKitFields(const NamedVariantArray& fields, std::vector<OnlineKit::RecordField>& out)
{
    out.clear();
    for (const auto& [name, value] : fields) {
        OnlineKit::RecordField f;
        // Fields that ToKitField refuses are left out, so the result may be shorter than the
        // input.
        if (ToKitField(name, value, f)) out.push_back(std::move(f));
    }
}

} // namespace NET
