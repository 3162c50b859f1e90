// Downloads another player's clip from the file server into the caller's clip buffer, for
// the leaderboard's ghost pages.
#pragma once
#include <cstdint>

#include "libs/network/files/GameClipData.h"
#include "libs/network/service/GS_GameClipTask.h"

namespace NET {

enum DownloadFileStep : int32_t {
    DownloadFileStep_NotStarted = 0,
    DownloadFileStep_Succeeded = 1,
    DownloadFileStep_Waiting = 2,
    DownloadFileStep_Stopped = 3,
    DownloadFileStep_Failed = 4,
};

class DownloadFileTask : public GS_GameClipTask {
public:
    // Copies the record (its clip buffer stays the caller's); the storage may be null (no
    // service: the download fails).
    void Setup(OnlineKit::RecordStorage* storage, const GameClipData& clip);
    int32_t Update() override;

    int32_t GetStep();

private:
    void StartRequest();
    void OnProgress(int32_t request, uint32_t received, uint32_t total);
    void OnCompleted(int32_t request, int32_t httpResult);
    void Fail(int32_t result);

    OnlineKit::RecordStorage* m_pStorage = nullptr;
    int32_t m_iRequest = -1;
    int32_t m_iStep = DownloadFileStep_NotStarted;
    GameClipData m_clip;
};

} // namespace NET
