// A clip download's steps on "GSThread" and the kit's replies to it.
#include "libs/network/files/DownloadFileTask.h"

#include <string>

#include "libs/network/service/GSTask.h"
#include "platform/onlinekit/FileHeaders.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

using GameSpy::GS_TaskLock;

// Fetches one file over HTTP straight into the caller's buffer, as a small state machine. Setup
// loads the record and puts the step at NotStarted. The first Update sends the request and moves
// to Waiting; OnProgress and OnCompleted then fill m_status and choose the end step, which a later
// Update turns into the final status. m_iRequest ties replies to the request and is -1 while none
// is out. Setup, GetStep and Update take the task lock themselves, the private methods take none.
void DownloadFileTask::Setup(OnlineKit::RecordStorage* storage, const GameClipData& clip)
{
    GS_TaskLock lock(*this);
    m_pStorage = storage;
    m_clip = clip;
    m_status = GameClipStatus();
    // Comes after the reset above, which would overwrite it; -1 tells listeners that a download
    // has no stored value to report.
    m_status.value = -1;
    m_iStep = DownloadFileStep_NotStarted;
    m_iRequest = -1;
}

int32_t DownloadFileTask::GetStep()
{
    GS_TaskLock lock(*this);
    return m_iStep;
}

// Records the code and the step only. m_status.status follows when the next Update meets the
// Failed step, so a failure is reported as ended one Update after it happened.
void DownloadFileTask::Fail(int32_t result)
{
    m_status.result = result;
    m_iStep = DownloadFileStep_Failed;
}

int32_t DownloadFileTask::Update()
{
    GS_TaskLock lock(*this);
    // Handled before the step, so a cancel wins even over a download that succeeded but was not
    // yet reported. The switch below then ends the task in this same call, and late replies are
    // dropped because the step is no longer Waiting.
    if (m_bCancelRequested) {
        if (m_iRequest >= 0 && m_pStorage) m_pStorage->HttpCancel(m_iRequest);
        m_iRequest = -1;
        m_status.result = GSTaskCode_Cancelled;
        m_iStep = DownloadFileStep_Stopped;
        m_bCancelRequested = false;
    }
    switch (m_iStep) {
    case DownloadFileStep_NotStarted:
        StartRequest();
        return GameClipStep_Working;
    case DownloadFileStep_Waiting:
        return GameClipStep_Working;
    case DownloadFileStep_Succeeded:
        m_status.status = GameClipStatus_Succeeded;
        return GameClipStep_Ended;
    case DownloadFileStep_Stopped:
        // A stopped download has ended: its owner hears the cancel instead of waiting on a
        // transfer that will never report.
        m_status.status = GameClipStatus_Failed;
        return GameClipStep_Ended;
    case DownloadFileStep_Failed:
        m_status.status = GameClipStatus_Failed;
        return GameClipStep_Ended;
    default:
        return GameClipStep_Broken;
    }
}

void DownloadFileTask::StartRequest()
{
    std::string url;
    // The transfer writes through this pointer, so the caller's memory must be writable and stay
    // valid until the download has ended.
    auto* buffer = static_cast<uint8_t*>(const_cast<void*>(m_clip.clip.GetData()));
    const uint32_t size = m_clip.clip.GetSize();
    // File -1 names no file: nothing is asked of the server.
    if (!m_pStorage || m_clip.fileId < 0 || !buffer || size == 0 || !m_pStorage->GetFileDownloadUrl(m_clip.fileId, url)) {
        Fail(GSTaskCode_Failed);
        return;
    }
    // The callbacks carry the task's id instead of its address, so a late reply holds no pointer
    // to the task.
    const int32_t id = GetClipTaskId();
    m_iRequest = m_pStorage->HttpGetFile(
        url, buffer, size,
        [id](int32_t request, uint32_t received, uint32_t total) {
            WithTask<DownloadFileTask>(id, [&](DownloadFileTask& t) { t.OnProgress(request, received, total); });
        },
        [id](int32_t request, int32_t httpResult) {
            WithTask<DownloadFileTask>(id, [&](DownloadFileTask& t) { t.OnCompleted(request, httpResult); });
        });
    if (m_iRequest >= 0)
        m_iStep = DownloadFileStep_Waiting;
    else
        Fail(GSTaskCode_Failed);
}

void DownloadFileTask::OnProgress(int32_t request, uint32_t received, uint32_t total)
{
    if (m_bCancelRequested || m_iStep != DownloadFileStep_Waiting || request != m_iRequest) return;
    m_status.result = 1;
    m_status.doneBytes = int32_t(received);
    m_status.totalBytes = int32_t(total);
}

void DownloadFileTask::OnCompleted(int32_t request, int32_t httpResult)
{
    if (m_bCancelRequested || m_iStep != DownloadFileStep_Waiting || request != m_iRequest) return;
    // Cleared first, so a later cancel finds no finished request to call off; the headers are
    // still read by the number passed in.
    m_iRequest = -1;
    if (httpResult == OnlineKit::kHttpSuccess) {
        int32_t fileResult = 0;
        // HTTP success only covers the transfer. The file server's own result sits in a reply
        // header and must be 0 as well; without a readable header the download fails.
        if (!OnlineKit::ReadFileResultHeader(m_pStorage->GetReplyHeaders(request), fileResult)) {
            Fail(GSTaskCode_Failed);
            return;
        }
        m_status.totalBytes = m_status.doneBytes;
        switch (fileResult) {
        case 0:
            m_status.result = GSTaskCode_Success;
            m_iStep = DownloadFileStep_Succeeded;
            return;
        case 4:
            Fail(GSTaskCode_FileNotFound);
            return;
        case 5:
            Fail(GSTaskCode_FileTooBig);
            return;
        default:
            Fail(GSTaskCode_Failed);
            return;
        }
    }
    switch (httpResult) {
    case OnlineKit::kHttpBufferOverflow:
        Fail(GSTaskCode_BufferOverflow);
        break;
    case 9:
        Fail(GSTaskCode_NoPermission);
        break;
    case 11:
        Fail(GSTaskCode_FileNotFound);
        break;
    case OnlineKit::kHttpFileTooBig:
        Fail(GSTaskCode_FileTooBig);
        break;
    case OnlineKit::kHttpRequestCancelled:
        // Called off without the task asking: the download has ended, cancelled.
        Fail(GSTaskCode_Cancelled);
        break;
    default:
        Fail(GSTaskCode_Failed);
        break;
    }
}

} // namespace NET
