/*
 * Fetches a file over HTTP into one of three kinds of buffer and turns the outcome into a task
 * code. A start method picks the buffer and mode, SendRequest resolves the address and begins the
 * transfer, and its two callbacks find the task again by id. OnProgress keeps the byte counts;
 * OnCompleted reads the file server's own result from the reply headers, since a successful HTTP
 * exchange can still carry a refusal. The callbacks hold the task lock while calling methods that
 * take it again, so it must be re-entrant.
 */
#include "libs/network/service/GSDownloadFile.h"

#include <cstring>

#include "libs/genericlib/Memory.h"
#include "platform/onlinekit/FileHeaders.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

namespace {

// The file server's results in its header.
constexpr int32_t kFileServerSuccess = 0;
constexpr int32_t kFileServerNotFound = 4;
constexpr int32_t kFileServerTooLarge = 5;

} // namespace

GSDownloadFile::~GSDownloadFile()
{
    FreeOwnBuffer();
}

void GSDownloadFile::FreeOwnBuffer()
{
    if (m_pOwnBuffer) MemFreeAlignedBlock(m_pOwnBuffer);
    m_pOwnBuffer = nullptr;
}

void GSDownloadFile::StartIntoBuffer(uint8_t* buffer, int32_t size, int32_t fileId)
{
    GS_TaskLock lock(*this);
    FreeOwnBuffer();
    m_oShared = RemoteFileEntry();
    m_pCallerBuffer = buffer;
    // A null buffer or a size of 0 or less becomes size 0, for which SendRequest starts no
    // transfer.
    m_iBufferSize = buffer && size > 0 ? size : 0;
    m_iFileId = fileId;
    m_iMode = Mode_CallerBuffer;
    GSTask::Start();
}

void GSDownloadFile::StartIntoOwnBuffer(int32_t size, int32_t fileId)
{
    GS_TaskLock lock(*this);
    m_oShared = RemoteFileEntry();
    m_pCallerBuffer = nullptr;
    // m_iBufferSize describes the own buffer whenever there is one, because the other starts free
    // it before changing the size. A repeat with 4096 bytes thus reuses the block, while 8192
    // after 4096 frees it and allocates anew.
    if (!m_pOwnBuffer || m_iBufferSize != size) {
        FreeOwnBuffer();
        m_pOwnBuffer = size > 0 ? static_cast<uint8_t*>(MemAllocAlignedBlock(size_t(size), 32)) : nullptr;
    }
    m_iBufferSize = m_pOwnBuffer ? size : 0;
    if (m_pOwnBuffer) std::memset(m_pOwnBuffer, 0, size_t(m_iBufferSize));
    m_iFileId = fileId;
    m_iMode = Mode_OwnBuffer;
    GSTask::Start();
}

void GSDownloadFile::StartIntoSharedBuffer(const RemoteFileEntry& entry)
{
    GS_TaskLock lock(*this);
    FreeOwnBuffer();
    m_pCallerBuffer = nullptr;
    m_oShared = entry;
    OnlineBuffer* buffer = m_oShared.m_oBuffer.Get();
    m_iBufferSize = buffer ? buffer->GetSize() : 0;
    if (buffer) buffer->Clear();
    m_iFileId = entry.m_iFileId;
    m_iMode = Mode_SharedBuffer;
    GSTask::Start();
}

uint8_t* GSDownloadFile::GetBuffer()
{
    GS_TaskLock lock(*this);
    switch (m_iMode) {
    case Mode_CallerBuffer: return m_pCallerBuffer;
    case Mode_OwnBuffer: return m_pOwnBuffer;
    case Mode_SharedBuffer: return m_oShared.m_oBuffer.Get() ? m_oShared.m_oBuffer->GetData() : nullptr;
    default: return nullptr;
    }
}

int32_t GSDownloadFile::GetBufferSize()
{
    GS_TaskLock lock(*this);
    return m_iBufferSize;
}

int32_t GSDownloadFile::GetReceivedSize()
{
    GS_TaskLock lock(*this);
    return m_iReceivedSize;
}

int32_t GSDownloadFile::GetFileId()
{
    GS_TaskLock lock(*this);
    return m_iFileId;
}

int32_t GSDownloadFile::GetMode()
{
    GS_TaskLock lock(*this);
    return m_iMode;
}

std::string GSDownloadFile::GetDownloadUrl(int32_t fileId)
{
    std::string url;
    OnlineKit::RecordStorage* storage = GetStorage();
    if (!storage || !storage->GetFileDownloadUrl(fileId, url)) url.clear();
    return url;
}

void GSDownloadFile::SendRequest()
{
    m_iRequestId = -1;
    m_iReceivedSize = 0;
    OnlineKit::RecordStorage* storage = GetStorage();
    // An early return here or below leaves the request id at -1, which CheckRequestSent turns into
    // a failed task.
    if (!storage || !storage->GetFileDownloadUrl(m_iFileId, m_sAddress)) return;
    uint8_t* buffer = GetBuffer();
    if (!buffer || m_iBufferSize <= 0) return;
    const int32_t taskId = GetTaskId();
    m_iRequestId = storage->HttpGetFile(
        m_sAddress, buffer, uint32_t(m_iBufferSize),
        [taskId](int32_t, uint32_t received, uint32_t total) {
            SharedHandle<GameSpy::IGS_Task> hold;
            if (GSDownloadFile* task = FindTask<GSDownloadFile>(taskId, hold)) task->OnProgress(received, total);
        },
        [taskId](int32_t, int32_t httpResult) {
            SharedHandle<GameSpy::IGS_Task> hold;
            if (GSDownloadFile* task = FindTask<GSDownloadFile>(taskId, hold)) task->OnCompleted(httpResult);
        });
}

void GSDownloadFile::OnProgress(uint32_t received, uint32_t total)
{
    GS_TaskLock lock(*this);
    // Without a valid request id the counts are left alone and a running task fails with
    // kFailedRequest; one already finished keeps its code.
    if (m_iRequestId < 0) {
        SetReleasable(true);
        if (m_iState == GSTaskState_Running) OnHttpResult(kFailedRequest);
        return;
    }
    // Counts above INT32_MAX are capped, so 3000000000 bytes become 2147483647 instead of a
    // negative number, which GetProgress would take as unknown.
    m_iTotalBytes = int32_t(total > uint32_t(INT32_MAX) ? INT32_MAX : total);
    m_iDoneBytes = int32_t(received > uint32_t(INT32_MAX) ? INT32_MAX : received);
}

void GSDownloadFile::OnCompleted(int32_t httpResult)
{
    GS_TaskLock lock(*this);
    // Comes before the state check, so that a task which has already ended can still be released
    // once its transfer is over.
    SetReleasable(true);
    if (m_iState != GSTaskState_Running) return;
    if (m_iRequestId < 0) {
        OnHttpResult(kFailedRequest);
        return;
    }
    if (httpResult != OnlineKit::kHttpSuccess) {
        OnHttpResult(httpResult);
        return;
    }
    OnlineKit::RecordStorage* storage = GetStorage();
    const std::string headers = storage ? storage->GetReplyHeaders(m_iRequestId) : std::string();
    int32_t fileResult = -1;
    // A missing header or an unknown value leaves this code; a header value of 4 ends as
    // GSTaskCode_FileNotFound although HTTP succeeded.
    int32_t code = GSTaskCode_Failed;
    if (OnlineKit::ReadFileResultHeader(headers, fileResult)) {
        if (fileResult == kFileServerSuccess) code = GSTaskCode_Success;
        else if (fileResult == kFileServerNotFound) code = GSTaskCode_FileNotFound;
        else if (fileResult == kFileServerTooLarge) code = GSTaskCode_FileTooBig;
    }
    m_iHttpResult = httpResult;
    // Forgotten after the headers were fetched with it, so a later OnServiceEnd has nothing to
    // cancel.
    m_iRequestId = -1;
    if (code == GSTaskCode_Success) {
        m_iDoneBytes = m_iTotalBytes;
        m_iReceivedSize = m_iTotalBytes < 0 ? 0 : m_iTotalBytes;
    }
    Finish(OnlineTaskResult(0, code));
}

} // namespace NET
