/*
 * Queries the record limit of a table and the number of records the player owns. The reply stores
 * both values under the task lock and calls OnReply to settle the task. After success OnSucceeded
 * passes the limit on to the record set, which must still exist by then.
 */
#include "libs/network/service/GSRecordLimitSake.h"

#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSRecordLimitSake::Start(const char* table, SakeRecordSet* recordSet)
{
    GS_TaskLock lock(*this);
    m_sTableName = table ? table : "";
    m_pRecordSet = recordSet;
    m_iLimitPerOwner = 0;
    m_iNumberOwned = 0;
    GSTask::Start();
}

void GSRecordLimitSake::GetLimits(int32_t& limitPerOwner, int32_t& numberOwned)
{
    // Both values are copied under one lock, so they belong to the same reply; until a successful
    // one they are 0.
    GS_TaskLock lock(*this);
    limitPerOwner = m_iLimitPerOwner;
    numberOwned = m_iNumberOwned;
}

void GSRecordLimitSake::SendRequest()
{
    OnlineKit::RecordStorage* storage = GetStorage();
    m_uiRequest = 0;
    if (!storage) return;
    const int32_t taskId = GetTaskId();
    m_uiRequest = storage->GetRecordLimit(m_sTableName, [taskId](int32_t result, int32_t limit, int32_t owned) {
        SharedHandle<GameSpy::IGS_Task> hold;
        GSRecordLimitSake* task = FindTask<GSRecordLimitSake>(taskId, hold);
        if (!task) return;
        GS_TaskLock lock(*task);
        if (task->m_iState == GSTaskState_Running && result == 0) {
            task->m_iLimitPerOwner = limit;
            task->m_iNumberOwned = owned;
        }
        task->OnReply(result);
    });
}

void GSRecordLimitSake::OnSucceeded()
{
    if (m_pRecordSet) m_pRecordSet->SetRecordLimit(m_iLimitPerOwner);
}

} // namespace NET
