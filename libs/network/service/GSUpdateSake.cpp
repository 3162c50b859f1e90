/*
 * Sends new field values for one record to the storage and, once the success is reported, writes
 * the same values into the local record set.
 */
#include "libs/network/service/GSUpdateSake.h"

#include "libs/network/service/GS_System.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSUpdateSake::Start(const char* table, int32_t recordId, const NamedVariantArray& fields, SakeRecordSet* recordSet)
{
    GS_TaskLock lock(*this);
    m_sTableName = table ? table : "";
    m_iRecordId = recordId;
    m_aFields = fields;
    // Converted once at the start, ready for the send; the original values are kept for the record
    // set.
    ToKitFields(m_aFields, m_aKitFields);
    m_pRecordSet = recordSet;
    GSTask::Start();
}

int32_t GSUpdateSake::GetRecordId()
{
    GS_TaskLock lock(*this);
    return m_iRecordId;
}

void GSUpdateSake::SendRequest()
{
    OnlineKit::RecordStorage* storage = GetStorage();
    m_uiRequest = 0;
    if (!storage) return;
    const int32_t taskId = GetTaskId();
    m_uiRequest = storage->UpdateRecord({m_sTableName, m_iRecordId, m_aKitFields}, [taskId](int32_t result) {
        SharedHandle<GameSpy::IGS_Task> hold;
        if (GSUpdateSake* task = FindTask<GSUpdateSake>(taskId, hold)) task->OnReply(result);
    });
}

void GSUpdateSake::OnSucceeded()
{
    // The set is held by plain pointer, so it must outlive the task's report of success.
    if (m_pRecordSet) m_pRecordSet->UpdateRecordById(m_iRecordId, m_aFields);
}

} // namespace NET
