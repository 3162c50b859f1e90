// The clip helper's checks before a transfer and its frame step.
#include "libs/network/files/GameClipHelper.h"

#include <new>

#include "libs/genericlib/Memory.h"
#include "libs/network/service/GS_GameClipHelperImpl.h"
#include "libs/savesystem/Profile.h"
#include "libs/savesystem/ProfileMng.h"

namespace NET {

// Guards a single clip transfer and reports on it to the listeners. Upload and Download run
// Refusal first, then hand the clip to the back end and restart m_lastResult; Update polls the
// back end and notifies of changed progress and finally of the result. The back end stays null
// when its memory could not be had, so it is checked before use. Configure has to come before the
// first transfer, because the size limits start at 0 and the profile index at -1.
GameClipHelper::GameClipHelper(OnlineKit::RecordStorage* storage)
{
    if (void* block = LockedHeapAlloc(sizeof(CGS_GameClipHelperImpl))) m_pBackEnd = new (block) CGS_GameClipHelperImpl(storage);
}

GameClipHelper::~GameClipHelper()
{
    if (!m_pBackEnd) return;
    // Built by placement new in a heap block, so it is destroyed by hand and the block goes back
    // to that heap; delete would use the wrong allocator.
    m_pBackEnd->~CGS_GameClipHelperImpl();
    LockedHeapFree(m_pBackEnd);
}

void GameClipHelper::Configure(uint64_t profileId, const std::string& nick, int32_t profileIndex, int32_t minSize,
                               int32_t maxSize, int32_t rankLimit)
{
    m_iMinSize = minSize;
    m_iMaxSize = maxSize;
    m_iProfileIndex = profileIndex;
    if (m_pBackEnd) m_pBackEnd->Configure(profileId, nick, rankLimit);
    m_pDownloadTarget = nullptr;
}

int32_t GameClipHelper::CheckProfile(int32_t profileIndex)
{
    CXR_ProfileMng* profiles = GetProfileManager();
    if (!profiles || profileIndex != profiles->GetCurrentProfileIndex()) return GameClipRefusal_NotCurrentProfile;
    const CXR_Profile* profile = profiles->GetProfile(profileIndex);
    if (profiles->GetOnlineProfileIndex() != -1 && profile && profile->GetOnlineUserId() != 0) return 0;
    return GameClipRefusal_NotSignedIn;
}

// Returns 0 when the transfer may start. With limits of 153600 to 156376, an upload of 150000
// bytes gives BadSize, and so does one of 154000 bytes from a clip that holds 153700. For a
// download the size is an output and is not checked.
int32_t GameClipHelper::Refusal(const NetAttribute& clip, int32_t size, bool upload) const
{
    if (!m_pBackEnd || m_pBackEnd->HasTask()) return GameClipRefusal_Busy;
    if (!clip.GetData() || clip.GetSize() == 0 || (upload && size <= 0)) return GameClipRefusal_NoData;
    // The clip must also lie within its own bytes: a size beyond them would send memory that
    // is not the clip.
    if (upload && (size < m_iMinSize || size > m_iMaxSize || uint32_t(size) > clip.GetSize())) return GameClipRefusal_BadSize;
    return CheckProfile(m_iProfileIndex);
}

int32_t GameClipHelper::Upload(const GameClipData& clip)
{
    if (const int32_t refused = Refusal(clip.clip, clip.clipSize, true)) return refused;
    if (!m_pBackEnd->CanUpload(m_iProfileIndex)) return 0;
    if (m_pBackEnd->StartUpload(clip) != 1) return m_pBackEnd->GetResult();
    m_pDownloadTarget = nullptr;
    m_lastResult = GameClipHelperResult();
    m_lastResult.state = 1;
    return 1;
}

int32_t GameClipHelper::Download(GameClipData& clip)
{
    if (const int32_t refused = Refusal(clip.clip, clip.clipSize, false)) return refused;
    if (!m_pBackEnd->CanDownload(clip.id, m_iProfileIndex)) return 0;
    if (m_pBackEnd->StartDownload(clip) != 1) return m_pBackEnd->GetResult();
    // Keeps the address of the caller's record, which must therefore outlive the transfer: Update
    // writes the received size into it. Cancel and Configure forget it.
    m_pDownloadTarget = &clip;
    m_lastResult = GameClipHelperResult();
    m_lastResult.state = 1;
    return 1;
}

void GameClipHelper::Update()
{
    if (!m_pBackEnd || !m_pBackEnd->HasTask()) return;
    const int32_t progress = m_pBackEnd->GetProgress();
    if (m_pBackEnd->IsRunning()) {
        // Compared with the last percentage told, which starts at 0: frames reading 0, 37, 37, 60
        // give reports for 37 and 60 only.
        if (progress != m_lastResult.progress) {
            GameClipHelperResult report;
            report.state = 1;
            report.progress = progress;
            report.doneBytes = m_pBackEnd->GetDoneBytes();
            report.value = m_lastResult.value;
            m_lastResult = report;
            Notify(report);
        }
        return;
    }
    GameClipHelperResult result;
    result.state = m_pBackEnd->GetResult();
    result.progress = progress;
    result.doneBytes = m_pBackEnd->GetDoneBytes();
    result.value = m_pBackEnd->GetValue();
    if (m_pDownloadTarget) m_pDownloadTarget->clipSize = result.doneBytes;
    m_lastResult = result;
    m_pDownloadTarget = nullptr;
    // The result was copied out above because this drops the task it came from. Resetting before
    // Notify lets a listener start the next transfer from within its notification.
    m_pBackEnd->Reset();
    Notify(result);
}

void GameClipHelper::Cancel()
{
    if (m_pBackEnd) m_pBackEnd->Reset();
    m_pDownloadTarget = nullptr;
}

bool GameClipHelper::IsBusy() { return m_pBackEnd && m_pBackEnd->HasTask(); }

int32_t GameClipHelper::GetProgress() { return m_pBackEnd ? m_pBackEnd->GetProgress() : 0; }

} // namespace NET
