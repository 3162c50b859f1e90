/*
 * Deletes one record by id and, after success, takes it out of a local record set. Start keeps the
 * id and the set's bare pointer, SendRequest hands the id to the storage, and the reply reaches
 * OnReply through a task lookup.
 */
#include "libs/network/service/GSDeleteSake.h"

#include "libs/network/service/GS_System.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSDeleteSake::Start(const char* table, int32_t recordId, SakeRecordSet* recordSet)
{
    GS_TaskLock lock(*this);
    m_sTableName = table ? table : "";
    m_iRecordId = recordId;
    m_pRecordSet = recordSet;
    GSTask::Start();
}

int32_t GSDeleteSake::GetRecordId()
{
    GS_TaskLock lock(*this);
    return m_iRecordId;
}

void GSDeleteSake::SendRequest()
{
    OnlineKit::RecordStorage* storage = GetStorage();
    // Cleared first, so that a missing storage leaves 0, which CheckRequestSent reports as not
    // sent.
    m_uiRequest = 0;
    if (!storage) return;
    const int32_t taskId = GetTaskId();
    m_uiRequest = storage->DeleteRecord(m_sTableName, m_iRecordId, [taskId](int32_t result) {
        SharedHandle<GameSpy::IGS_Task> hold;
        if (GSDeleteSake* task = FindTask<GSDeleteSake>(taskId, hold)) task->OnReply(result);
    });
}

void GSDeleteSake::OnSucceeded()
{
    if (m_pRecordSet) m_pRecordSet->RemoveRecordById(m_iRecordId);
}

} // namespace NET
