/*
 * Posts a block of bytes to the file server and learns the new file's id from the reply's headers.
 * Start copies the data, SendRequest asks the storage for the upload address and posts to it, and
 * the reply finds the task by id and ends in OnCompleted. The id travels in the data's field id,
 * which is -1 until an upload succeeds.
 */
#include "libs/network/service/GSUploadFile.h"

#include "platform/onlinekit/FileHeaders.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

void GSUploadFile::Start(const char* fileName, const char* contentType, const CStatField& data)
{
    GS_TaskLock lock(*this);
    m_sFileName = fileName ? fileName : "";
    m_sContentType = contentType ? contentType : "";
    m_oData = data;
    // Drops an id the caller's data may carry, so GetFileId cannot give it out as the new file's.
    m_oData.SetFieldId(-1);
    GSTask::Start();
}

int32_t GSUploadFile::GetFileId()
{
    GS_TaskLock lock(*this);
    return m_oData.GetFieldId();
}

CStatField GSUploadFile::GetData()
{
    GS_TaskLock lock(*this);
    return m_oData;
}

void GSUploadFile::SendRequest()
{
    m_iRequestId = -1;
    OnlineKit::RecordStorage* storage = GetStorage();
    if (!storage || !storage->GetFileUploadUrl(m_sAddress)) return;
    OnlineKit::FilePost post;
    post.m_sPartName = m_sFileName;
    post.m_sFileName = m_sFileName;
    post.m_sContentType = m_sContentType;
    const auto* bytes = static_cast<const uint8_t*>(m_oData.GetData());
    if (bytes) post.m_aData.assign(bytes, bytes + m_oData.GetSize());
    // The upload shows no progress until it ends: its total is the data's size.
    m_iTotalBytes = int32_t(m_oData.GetSize());
    const int32_t taskId = GetTaskId();
    m_iRequestId = storage->HttpPostFile(m_sAddress, post, [taskId](int32_t, int32_t httpResult) {
        SharedHandle<GameSpy::IGS_Task> hold;
        if (GSUploadFile* task = FindTask<GSUploadFile>(taskId, hold)) task->OnCompleted(httpResult);
    });
}

void GSUploadFile::OnCompleted(int32_t httpResult)
{
    GS_TaskLock lock(*this);
    // Done before the state test, so a reply to a cancelled or timed-out upload still lets the
    // task go.
    SetReleasable(true);
    if (m_iState != GSTaskState_Running) return;
    if (m_iRequestId < 0) {
        OnHttpResult(kFailedRequest);
        return;
    }
    int32_t fileId = -1;
    int32_t result = httpResult;
    if (result == OnlineKit::kHttpSuccess) {
        OnlineKit::RecordStorage* storage = GetStorage();
        const std::string headers = storage ? storage->GetReplyHeaders(m_iRequestId) : std::string();
        int32_t fileResult = -1;
        // A file the server refused as too large says so, rather than a bare failure.
        if (OnlineKit::ReadFileResultHeader(headers, fileResult) && fileResult == 5) result = OnlineKit::kHttpFileTooBig;
        else if (!OnlineKit::ReadFileIdHeader(headers, fileId)) result = kNoFileServerHeader;
        if (result != OnlineKit::kHttpSuccess) fileId = -1;
    }
    // The id is stored before the result is passed on, so it is in place when the task ends.
    m_oData.SetFieldId(fileId);
    OnHttpResult(result);
    if (result == OnlineKit::kHttpSuccess) m_iDoneBytes = m_iTotalBytes;
}

} // namespace NET
