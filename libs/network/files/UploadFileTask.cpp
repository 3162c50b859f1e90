// A clip upload's steps on "GSThread" and the kit's replies to them.
#include "libs/network/files/UploadFileTask.h"

#include <cstdio>

#include "libs/network/service/GSTask.h"
#include "platform/onlinekit/FileHeaders.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

namespace {

// Uploads a ghost clip and the run's value to the record storage in up to four requests. Update
// sends each one and parks the task in a wait step; the reply handlers choose what follows. The
// order is: read the player's own record, look up the record at the rank limit, post the clip if
// the run beats that one, write the record. A run no better than the stored value ends after the
// second request. m_bRequestOut together with a serial, or the HTTP request number for the clip,
// ties each reply to its request.
std::string Formatted(const char* format, const std::string& field)
{
    char text[160];
    // The format must hold exactly one %s. Text beyond 159 characters is cut off, so field names
    // have to stay well below that for the filter and the sort to be complete.
    std::snprintf(text, sizeof text, format, field.c_str());
    return text;
}

// Null when the record has no such field. The result points into the record, so it is good only as
// long as the reply it came from.
const OnlineKit::RecordField* FindField(const OnlineKit::Record& record, const std::string& name)
{
    for (const OnlineKit::RecordField& f : record)
        if (f.m_sName == name) return &f;
    return nullptr;
}

// The field's type tells which member holds the number; whatever is not kRecordInt64 is read from
// m_iInt, so this is for numeric fields only.
int64_t FieldValue(const OnlineKit::RecordField& f)
{
    return f.m_iType == OnlineKit::kRecordInt64 ? f.m_iInt64 : int64_t(f.m_iInt);
}

} // namespace

void UploadFileTask::Setup(OnlineKit::RecordStorage* storage, const GameClipData& clip, int32_t rankLimit,
                           const std::string& table, const std::string& field, const std::string& nick)
{
    GS_TaskLock lock(*this);
    m_pStorage = storage;
    m_sTableName = table;
    m_sFieldName = field;
    m_sClipFieldName = field + "_CLIP";
    m_sNick = nick;
    m_iRankLimit = rankLimit;
    m_status = GameClipStatus();
    m_iStep = UploadFileStep_ReadOwnRecord;
    m_iClipFileId = -1;
    // The defaults for a player without a record: a stored value of 0, which any positive run
    // beats, and a record id of -1, which makes the write step create a record.
    m_iStoredValue = 0;
    m_iRecordId = -1;
    m_bQualifiedWithoutClip = false;
    m_bRequestOut = false;
    m_clip = clip;
}

int32_t UploadFileTask::GetStep()
{
    GS_TaskLock lock(*this);
    return m_iStep;
}

bool UploadFileTask::IsRequestOut()
{
    GS_TaskLock lock(*this);
    return m_bRequestOut;
}

// Stores the general failure code; a caller with a more exact one sets it afterwards.
// m_status.status is left to Update or OnServiceError.
void UploadFileTask::Fail()
{
    m_bRequestOut = false;
    m_status.result = GSTaskCode_Failed;
    m_iStep = UploadFileStep_Failed;
}

// Common end of the sending steps. The wait step is entered only when the storage took the
// request; a refused one would never be answered and the task would wait for good.
void UploadFileTask::Sent(bool sent, int32_t waitStep)
{
    if (!sent) {
        Fail();
        return;
    }
    m_bRequestOut = true;
    m_iStep = waitStep;
}

// Refuses a reply after a cancel, a second reply to the same request, and a reply to an earlier
// request, whose serial is lower than the current one.
bool UploadFileTask::TakesReply(int32_t serial) const
{
    return !m_bCancelRequested && m_bRequestOut && serial == m_iRequestSerial;
}

int32_t UploadFileTask::Update()
{
    GS_TaskLock lock(*this);
    if (m_bCancelRequested) {
        // Only the clip post can be called off. Record requests run on, and their replies are
        // refused because m_bRequestOut is cleared here.
        if (m_iHttpRequest >= 0 && m_pStorage) m_pStorage->HttpCancel(m_iHttpRequest);
        m_iHttpRequest = -1;
        m_bRequestOut = false;
        m_status.result = GSTaskCode_Cancelled;
        m_iStep = UploadFileStep_Stopped;
        m_bCancelRequested = false;
        return GameClipStep_Ended;
    }
    const int32_t id = GetClipTaskId();
    switch (m_iStep) {
    case UploadFileStep_ReadOwnRecord: {
        if (!m_pStorage) {
            Fail();
            return GameClipStep_Working;
        }
        // Captured by value in the callback, so the reply keeps the number of its own request
        // while m_iRequestSerial moves on.
        const int32_t serial = ++m_iRequestSerial;
        OnlineKit::RecordGetInput input;
        input.m_sTableName = m_sTableName;
        input.m_aFieldNames = {"recordid", m_sFieldName};
        const uint32_t handle =
            m_pStorage->GetMyRecords(input, [id, serial](int32_t result, const OnlineKit::RecordSearchOutput& output) {
                WithTask<UploadFileTask>(id, [&](UploadFileTask& t) { t.OnOwnRecords(serial, result, output); });
            });
        Sent(handle != 0, UploadFileStep_WaitOwnRecord);
        return GameClipStep_Working;
    }
    case UploadFileStep_SearchRankLimit: {
        const int32_t serial = ++m_iRequestSerial;
        OnlineKit::RecordSearchInput input;
        input.m_sTableName = m_sTableName;
        input.m_aFieldNames = {m_sFieldName};
        input.m_sFilter = Formatted("%s > 0", m_sFieldName);
        input.m_sSort = Formatted("%s desc", m_sFieldName);
        // Sorted from the highest value down, the one record at this offset holds the value the
        // run has to beat to earn a clip. With a rank limit of 100 the offset is 100; an empty
        // reply means the table does not reach that far.
        input.m_iOffset = m_iRankLimit;
        input.m_iMaxRecords = 1;
        const uint32_t handle =
            m_pStorage->SearchForRecords(input, [id, serial](int32_t result, const OnlineKit::RecordSearchOutput& output) {
                WithTask<UploadFileTask>(id, [&](UploadFileTask& t) { t.OnRankLimitRecord(serial, result, output); });
            });
        // Shares the wait step with the own-record request; the serial keeps the two replies
        // apart.
        Sent(handle != 0, UploadFileStep_WaitOwnRecord);
        return GameClipStep_Working;
    }
    case UploadFileStep_UploadClip: {
        std::string url;
        const auto* bytes = static_cast<const uint8_t*>(m_clip.clip.GetData());
        // The size is checked before the copy below, which would otherwise read past the clip's
        // bytes. The storage needs no check: without one the first step has already failed.
        if (!bytes || m_clip.clipSize <= 0 || uint32_t(m_clip.clipSize) > m_clip.clip.GetSize() ||
            !m_pStorage->GetFileUploadUrl(url)) {
            Fail();
            return GameClipStep_Working;
        }
        OnlineKit::FilePost post;
        post.m_sPartName = "gameclip";
        post.m_sFileName = "gameclip";
        post.m_aData.assign(bytes, bytes + m_clip.clipSize);
        // The clip's reply is matched by its HTTP request number, but the serial still advances,
        // so a late reply to a record request cannot match it.
        ++m_iRequestSerial;
        m_iHttpRequest = m_pStorage->HttpPostFile(url, post, [id](int32_t request, int32_t httpResult) {
            WithTask<UploadFileTask>(id, [&](UploadFileTask& t) { t.OnClipUploaded(request, httpResult); });
        });
        Sent(m_iHttpRequest >= 0, UploadFileStep_WaitClip);
        return GameClipStep_Working;
    }
    case UploadFileStep_WriteRecord: {
        const int32_t serial = ++m_iRequestSerial;
        OnlineKit::RecordWriteInput input;
        input.m_sTableName = m_sTableName;
        input.m_iRecordId = m_iRecordId;
        OnlineKit::RecordField nick;
        nick.m_sName = "STAT_NICK";
        nick.m_iType = OnlineKit::kRecordText;
        nick.m_sText = m_sNick;
        input.m_aFields.push_back(nick);
        OnlineKit::RecordField value;
        value.m_sName = m_sFieldName;
        value.m_iType = OnlineKit::kRecordInt64;
        value.m_iInt64 = m_clip.value;
        input.m_aFields.push_back(value);
        // Without a new clip the record's older clip field stays as it was.
        if (m_iClipFileId >= 0) {
            OnlineKit::RecordField clipField;
            clipField.m_sName = m_sClipFieldName;
            clipField.m_iType = OnlineKit::kRecordInt;
            clipField.m_iInt = m_iClipFileId;
            input.m_aFields.push_back(clipField);
        }
        uint32_t handle = 0;
        // The id is known only if OnOwnRecords found a record; updating that one keeps the player
        // from getting a second. The new id from a creation is ignored, since no request follows
        // that would need it.
        if (m_iRecordId >= 0)
            handle = m_pStorage->UpdateRecord(input, [id, serial](int32_t result) {
                WithTask<UploadFileTask>(id, [&](UploadFileTask& t) { t.OnRecordWritten(serial, result); });
            });
        else
            handle = m_pStorage->CreateRecord(input, [id, serial](int32_t result, int32_t) {
                WithTask<UploadFileTask>(id, [&](UploadFileTask& t) { t.OnRecordWritten(serial, result); });
            });
        Sent(handle != 0, UploadFileStep_WaitWrite);
        return GameClipStep_Working;
    }
    // Nothing moves the task on from here except a reply handler, a cancel or OnServiceError.
    case UploadFileStep_WaitOwnRecord:
    case UploadFileStep_WaitClip:
    case UploadFileStep_WaitWrite:
        return GameClipStep_Working;
    case UploadFileStep_Done:
    case UploadFileStep_Stopped:
        m_status.status = GameClipStatus_Succeeded;
        return GameClipStep_Ended;
    case UploadFileStep_Failed:
        m_status.status = GameClipStatus_Failed;
        return GameClipStep_Ended;
    default:
        return GameClipStep_Broken;
    }
}

void UploadFileTask::OnServiceError()
{
    GS_TaskLock lock(*this);
    // A cancel already asked for is left to Update, so the task ends with the cancelled code and
    // not with a failure.
    if (m_bCancelRequested) return;
    // A range test that relies on the numeric order of the steps, so a new step must be placed
    // with it in mind. Done is excepted so that a finished upload keeps its result.
    if (m_iStep >= UploadFileStep_ReadOwnRecord && m_iStep <= UploadFileStep_WaitWrite && m_iStep != UploadFileStep_Done) {
        Fail();
        m_status.status = GameClipStatus_Failed;
    }
}

void UploadFileTask::OnOwnRecords(int32_t serial, int32_t result, const OnlineKit::RecordSearchOutput& output)
{
    if (!TakesReply(serial) || m_iStep != UploadFileStep_WaitOwnRecord) return;
    if (result != 0) {
        Fail();
        return;
    }
    // No record is normal for a first upload; the defaults from Setup then stay and the search
    // goes ahead.
    if (!output.m_aRecords.empty()) {
        const OnlineKit::Record& mine = output.m_aRecords.front();
        if (const OnlineKit::RecordField* id = FindField(mine, "recordid")) m_iRecordId = id->m_iInt;
        if (const OnlineKit::RecordField* v = FindField(mine, m_sFieldName)) m_iStoredValue = FieldValue(*v);
        m_status.value = m_iStoredValue;
    }
    m_bRequestOut = false;
    m_iStep = UploadFileStep_SearchRankLimit;
}

void UploadFileTask::OnRankLimitRecord(int32_t serial, int32_t result, const OnlineKit::RecordSearchOutput& output)
{
    if (!TakesReply(serial) || m_iStep != UploadFileStep_WaitOwnRecord) return;
    if (result != 0) {
        Fail();
        return;
    }
    // Cleared before the next step is chosen; Update sends that step's request on its next call,
    // and Sent sets the flag again.
    m_bRequestOut = false;
    const uint64_t run = uint64_t(m_clip.value);
    // Fewer records than the rank limit: the place at the limit is free and counts as 0.
    uint64_t atLimit = 0;
    if (!output.m_aRecords.empty())
        if (const OnlineKit::RecordField* v = FindField(output.m_aRecords.front(), m_sFieldName)) atLimit = uint64_t(FieldValue(*v));
    // With a stored value of 5000 and a run of 6000, a value at the limit of 7000 writes the
    // record without a clip, while 5500 uploads the clip first. A run equal to the value at the
    // limit gets no clip, and a run equal to the stored value changes nothing.
    if (uint64_t(m_iStoredValue) < run) {
        if (run <= atLimit) {
            m_bQualifiedWithoutClip = true;
            m_iStep = UploadFileStep_WriteRecord;
        } else {
            m_iStep = UploadFileStep_UploadClip;
        }
        return;
    }
    m_status.result = UploadFileResult_NotBetter;
    m_iStep = UploadFileStep_Done;
}

void UploadFileTask::OnClipUploaded(int32_t request, int32_t httpResult)
{
    if (m_bCancelRequested || !m_bRequestOut || m_iStep != UploadFileStep_WaitClip || request != m_iHttpRequest) return;
    m_iHttpRequest = -1;
    if (httpResult == OnlineKit::kHttpSuccess) {
        const std::string headers = m_pStorage->GetReplyHeaders(request);
        int32_t fileResult = -1;
        int32_t fileId = -1;
        // The post counts only if the server's own result is 0 and it names the new file; without
        // that id the record could not point to the clip.
        if (OnlineKit::ReadFileResultHeader(headers, fileResult) && fileResult == 0 &&
            OnlineKit::ReadFileIdHeader(headers, fileId)) {
            m_bRequestOut = false;
            m_iClipFileId = fileId;
            // Still 1, the code for a running transfer, because the record that refers to the clip
            // has yet to be written.
            m_status.result = 1;
            m_status.doneBytes = m_clip.clipSize;
            m_iStep = UploadFileStep_WriteRecord;
            return;
        }
        Fail();
        return;
    }
    // Must come before the switch: it stores the general code, which the cases replace and the
    // default keeps.
    Fail();
    switch (httpResult) {
    case OnlineKit::kHttpBufferOverflow:
        m_status.result = GSTaskCode_BufferOverflow;
        break;
    case 8:
    case 9:
    case 10:
        m_status.result = GSTaskCode_NoPermission;
        break;
    case 11:
        m_status.result = GSTaskCode_FileNotFound;
        break;
    case OnlineKit::kHttpFileTooBig:
        m_status.result = GSTaskCode_FileTooBig;
        break;
    case OnlineKit::kHttpRequestCancelled:
        // Called off without the task asking: the clip did not arrive, which is no success.
        m_status.result = GSTaskCode_Cancelled;
        break;
    default:
        break;
    }
}

void UploadFileTask::OnRecordWritten(int32_t serial, int32_t result)
{
    if (!TakesReply(serial) || m_iStep != UploadFileStep_WaitWrite) return;
    if (result != 0) {
        Fail();
        return;
    }
    m_bRequestOut = false;
    // The record was written either way; the code tells whether the run also earned a clip. The
    // casts give both codes one type for the conditional.
    m_status.result = m_bQualifiedWithoutClip ? int32_t(UploadFileResult_WithoutClip) : int32_t(GSTaskCode_Success);
    m_iStep = UploadFileStep_Done;
}

} // namespace NET
