/*
 * Runs one of three record searches as an online task and keeps what came back. Each start method
 * stores the asked names and that search's own inputs, then GSTask::Start marks the task for
 * sending; SendRequest later turns the stored inputs into the matching kit call. The kit's reply
 * looks the task up by id, stores the records if the task still runs, and only then passes the
 * result on. Once a success is reported, OnSucceeded copies the records into the target set, if
 * there is one.
 */
#include "libs/network/service/GSSearchSake.h"

#include "libs/network/service/SakeFields.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSSearchSake::Begin(Kind kind, const char* table, const std::vector<ZUN::TString>& fieldNames)
{
    m_eKind = kind;
    m_sTableName = table ? table : "";
    m_aFieldNames = fieldNames;
}

void GSSearchSake::StartMyRecords(const char* table, const std::vector<ZUN::TString>& fieldNames)
{
    GS_TaskLock lock(*this);
    Begin(Kind::Mine, table, fieldNames);
    GSTask::Start();
}

void GSSearchSake::StartSpecificRecords(const char* table, const std::vector<ZUN::TString>& fieldNames,
                                        const std::vector<int32_t>& recordIds)
{
    GS_TaskLock lock(*this);
    Begin(Kind::Specific, table, fieldNames);
    m_aRecordIds = recordIds;
    GSTask::Start();
}

void GSSearchSake::StartSearch(const char* table, const std::vector<ZUN::TString>& fieldNames,
                               const SakeSearchParams* params)
{
    GS_TaskLock lock(*this);
    Begin(Kind::Search, table, fieldNames);
    // Null parameters put the defaults back, so nothing of an earlier search on this task carries
    // over.
    m_oParams = params ? *params : SakeSearchParams();
    GSTask::Start();
}

void GSSearchSake::SetTarget(SakeRecordSet* target)
{
    GS_TaskLock lock(*this);
    m_recordSet.SetTarget(target);
}

void GSSearchSake::SendRequest()
{
    OnlineKit::RecordStorage* storage = GetStorage();
    // Cleared before the early return, so an unsent request leaves 0, the value for none out, and
    // not an earlier handle.
    m_uiRequest = 0;
    // More names than a search takes is the caller's fault: the request is not sent.
    if (!storage || m_aFieldNames.size() > kMaxFieldNames) return;
    const int32_t taskId = GetTaskId();
    auto reply = [taskId](int32_t result, const OnlineKit::RecordSearchOutput& output) {
        SharedHandle<GameSpy::IGS_Task> hold;
        GSSearchSake* task = FindTask<GSSearchSake>(taskId, hold);
        if (!task) return;
        GS_TaskLock lock(*task);
        // Stored before OnReply, which ends the running state this test needs. A reply that comes
        // after a cancel or time-out stores nothing.
        if (task->m_iState == GSTaskState_Running && result == 0) task->StoreRecords(output.m_aRecords);
        task->OnReply(result);
    };
    switch (m_eKind) {
    case Kind::Mine:
        m_uiRequest = storage->GetMyRecords({m_sTableName, {}, m_aFieldNames}, reply);
        break;
    case Kind::Specific:
        m_uiRequest = storage->GetSpecificRecords({m_sTableName, m_aRecordIds, m_aFieldNames}, reply);
        break;
    case Kind::Search: {
        OnlineKit::RecordSearchInput input;
        input.m_sTableName = m_sTableName;
        input.m_aFieldNames = m_aFieldNames;
        input.m_sFilter = m_oParams.m_sFilter;
        input.m_sSort = m_oParams.m_sSort;
        input.m_iOffset = m_oParams.m_iOffset;
        input.m_iMaxRecords = m_oParams.m_iMaxRecords;
        input.m_sTargetFilter = m_oParams.m_sTargetFilter;
        // The kit's count is unsigned: -3 becomes 0 here, where a bare cast would ask for
        // 4294967293.
        input.m_uiSurroundingCount = uint32_t(m_oParams.m_iSurroundingCount < 0 ? 0 : m_oParams.m_iSurroundingCount);
        for (int32_t owner : m_oParams.m_aOwnerIds) input.m_aOwnerIds.push_back(uint32_t(owner));
        input.m_bCache = m_oParams.m_bCache;
        m_uiRequest = storage->SearchForRecords(input, reply);
        break;
    }
    }
}

void GSSearchSake::StoreRecords(const std::vector<OnlineKit::Record>& records)
{
    // The target and the limit are read before the set is rebuilt and put back at the end, so both
    // come through the rebuilding unchanged.
    SakeRecordSet* target = m_recordSet.GetTarget();
    const int32_t limit = m_recordSet.GetRecordLimit();
    std::vector<SakeRecordSet::Record> found;
    found.reserve(records.size());
    for (const OnlineKit::Record& r : records) {
        // One slot per asked name, in the asked order. Asked for a, b and given b=2, a=1, the
        // place test fails for both and the scan by name yields {1, 2}.
        SakeRecordSet::Record record(m_aFieldNames.size());
        for (size_t i = 0; i < m_aFieldNames.size(); ++i) {
            // The field of the asked name: normally at the asked place, else found by name.
            const OnlineKit::RecordField* field = nullptr;
            if (i < r.size() && r[i].m_sName == m_aFieldNames[i]) field = &r[i];
            for (size_t j = 0; !field && j < r.size(); ++j)
                if (r[j].m_sName == m_aFieldNames[i]) field = &r[j];
            if (field) record[i] = FromKitField(*field);
        }
        found.push_back(std::move(record));
    }
    NamedVariantArray columns;
    columns.reserve(m_aFieldNames.size());
    for (size_t i = 0; i < m_aFieldNames.size(); ++i)
        columns.emplace_back(m_aFieldNames[i], found.empty() ? ZUN::GVariant() : found.front()[i]);
    m_recordSet.SetColumns(columns);
    for (const SakeRecordSet::Record& record : found) m_recordSet.AppendRecord(record);
    m_recordSet.SetRecordLimit(limit);
    m_recordSet.SetTarget(target);
}

void GSSearchSake::OnSucceeded()
{
    SakeRecordSet* target = m_recordSet.GetTarget();
    if (!target) return;
    // Cleared first, so records of an earlier search do not stay in front of the new ones, even
    // when this search found nothing.
    target->ClearRecords();
    for (size_t i = 0; i < m_recordSet.GetRecordCount(); ++i) target->AppendRecord(*m_recordSet.GetRecord(i));
}

} // namespace NET
