// Making, queueing and reading the clip tasks.
#include "libs/network/service/GS_GameClipHelperImpl.h"

#include "libs/network/files/DownloadFileTask.h"
#include "libs/network/files/UploadFileTask.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/statistics/AtlasRuleset.h"

namespace NET {

// A new task's status starts as running, so this is true from the moment the task is made, before
// its first step.
bool CGS_GameClipHelperImpl::IsRunning() { return m_task && m_task->GetStatus().status == GameClipStatus_Running; }

void CGS_GameClipHelperImpl::Cancel()
{
    if (m_task) m_task->RequestCancel();
}

// The nick and the rank limit are read when an upload starts, so new values reach later uploads
// only. The closing reset drops the task made under the old settings.
void CGS_GameClipHelperImpl::Configure(uint64_t profileId, const std::string& nick, int32_t rankLimit)
{
    m_uiProfileId = profileId;
    m_sNick = nick;
    m_iRankLimit = rankLimit;
    Reset();
}

OnlineKit::RecordStorage* CGS_GameClipHelperImpl::Storage() const
{
    if (m_pStorage) return m_pStorage;
    GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    return system ? system->GetRecordStorage() : nullptr;
}

void CGS_GameClipHelperImpl::Queue()
{
    if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance())
        system->AddTask(SharedHandle<GameSpy::IGS_Task>(m_task));
}

int32_t CGS_GameClipHelperImpl::StartUpload(const GameClipData& clip)
{
    SharedHandle<UploadFileTask> upload = SharedHandle<UploadFileTask>::Make();
    if (!upload) return 0;
    // The names of the clip's ghost table and field come from the competition description;
    // unknown ones leave the names empty and the service refuses the requests.
    const AtlasRuleset* ruleset = CGS_Stats::GetRuleset();
    const char* table = ruleset ? ruleset->GetTableName(clip.tableId) : nullptr;
    const char* field = ruleset ? ruleset->GetStatName(clip.tableId, clip.fieldId) : nullptr;
    upload->Setup(Storage(), clip, m_iRankLimit, table ? table : "", field ? field : "", m_sNick);
    // Queue() hands over whatever `m_task` holds, so the new task has to be stored first.
    m_task = SharedHandle<GS_GameClipTask>(upload);
    Queue();
    return 1;
}

int32_t CGS_GameClipHelperImpl::StartDownload(const GameClipData& clip)
{
    SharedHandle<DownloadFileTask> download = SharedHandle<DownloadFileTask>::Make();
    if (!download) return 0;
    download->Setup(Storage(), clip);
    m_task = SharedHandle<GS_GameClipTask>(download);
    Queue();
    return 1;
}

int32_t CGS_GameClipHelperImpl::GetProgress()
{
    if (!m_task) return 0;
    // One locked snapshot supplies both byte counts, so they belong to the same moment.
    const GameClipStatus s = m_task->GetStatus();
    // The product is widened to 64 bits because 100 times a count above 21,474,836 bytes overflows
    // 32 bits: 30,000,000 of 40,000,000 gives 75. A total still at zero reads as 0 percent.
    return s.totalBytes > 0 ? int32_t(int64_t(s.doneBytes) * 100 / s.totalBytes) : 0;
}

int32_t CGS_GameClipHelperImpl::GetDoneBytes() { return m_task ? m_task->GetStatus().doneBytes : 0; }

int32_t CGS_GameClipHelperImpl::GetResult() { return m_task ? m_task->GetStatus().result : 0; }

// Gives 0 without a task, whereas a task that has not set its value yet gives -1.
int64_t CGS_GameClipHelperImpl::GetValue() { return m_task ? m_task->GetStatus().value : 0; }

// The service queue was given a handle of its own, so letting go of this one does not stop a
// transfer; the cancel request does. The destructor comes through here too.
void CGS_GameClipHelperImpl::Reset()
{
    if (m_task && m_task->GetStatus().status == GameClipStatus_Running) m_task->RequestCancel();
    m_task.Release();
}

} // namespace NET
