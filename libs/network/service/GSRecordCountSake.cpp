/*
 * Asks the storage how many records of a table pass a filter. The reply writes the count under the
 * task lock before OnReply settles the task, so a caller that sees success reads the final number.
 */
#include "libs/network/service/GSRecordCountSake.h"

#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSRecordCountSake::Start(const char* table, const char* filter, bool cache)
{
    GS_TaskLock lock(*this);
    m_sTableName = table ? table : "";
    m_sFilter = filter ? filter : "";
    m_bCache = cache;
    // Reset so that a failed run reads 0 rather than the count of an earlier one.
    m_iCount = 0;
    GSTask::Start();
}

int32_t GSRecordCountSake::GetCount()
{
    GS_TaskLock lock(*this);
    return m_iCount;
}

void GSRecordCountSake::SendRequest()
{
    OnlineKit::RecordStorage* storage = GetStorage();
    m_uiRequest = 0;
    if (!storage) return;
    const int32_t taskId = GetTaskId();
    m_uiRequest = storage->GetRecordCount({m_sTableName, m_sFilter, m_bCache}, [taskId](int32_t result, int32_t count) {
        SharedHandle<GameSpy::IGS_Task> hold;
        GSRecordCountSake* task = FindTask<GSRecordCountSake>(taskId, hold);
        if (!task) return;
        GS_TaskLock lock(*task);
        if (task->m_iState == GSTaskState_Running && result == 0) task->m_iCount = count;
        task->OnReply(result);
    });
}

} // namespace NET
