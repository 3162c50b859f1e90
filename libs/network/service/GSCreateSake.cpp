/*
 * Creates a record in the storage and mirrors it in a local record set. Start copies the request
 * under the task lock, SendRequest issues it, and the reply stores the new id before OnReply
 * settles the task. OnSucceeded then appends the record to the set, whose bare pointer must stay
 * valid until then.
 */
#include "libs/network/service/GSCreateSake.h"

#include "libs/network/service/GS_System.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSCreateSake::Start(const char* table, const NamedVariantArray& fields, SakeRecordSet* recordSet)
{
    GS_TaskLock lock(*this);
    m_sTableName = table ? table : "";
    m_aFields = fields;
    ToKitFields(m_aFields, m_aKitFields);
    m_pRecordSet = recordSet;
    m_iRecordId = -1;
    GSTask::Start();
}

int32_t GSCreateSake::GetRecordId()
{
    GS_TaskLock lock(*this);
    return m_iRecordId;
}

void GSCreateSake::SendRequest()
{
    OnlineKit::RecordStorage* storage = GetStorage();
    m_uiRequest = 0;
    if (!storage) return;
    // The callback carries the id instead of this, so a reply that finds no task is dropped.
    const int32_t taskId = GetTaskId();
    m_uiRequest = storage->CreateRecord({m_sTableName, -1, m_aKitFields}, [taskId](int32_t result, int32_t recordId) {
        SharedHandle<GameSpy::IGS_Task> hold;
        GSCreateSake* task = FindTask<GSCreateSake>(taskId, hold);
        if (!task) return;
        GS_TaskLock lock(*task);
        if (task->m_iState == GSTaskState_Running && result == 0) task->m_iRecordId = recordId;
        task->OnReply(result);
    });
}

void GSCreateSake::OnSucceeded()
{
    if (!m_pRecordSet) return;
    // A copy takes the two extra columns, so m_aFields stays what was sent.
    NamedVariantArray fields = m_aFields;
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    fields.emplace_back("recordid", ZUN::GVariant::FromInt(m_iRecordId));
    fields.emplace_back("ownerid", ZUN::GVariant::FromInt(system ? int32_t(system->GetProfileId()) : 0));
    m_pRecordSet->AppendRecordFrom(fields);
}

} // namespace NET
