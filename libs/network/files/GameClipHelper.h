// Uploads the player's ghost clip after a good run and downloads other players' clips for
// the leaderboard's ghost pages, one transfer at a time, telling its listeners the progress
// and the outcome.
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/base/ListenableObj.h"
#include "libs/network/files/GameClipData.h"

namespace OnlineKit {
class RecordStorage;
}

namespace NET {

class CGS_GameClipHelperImpl;

// Refusals of Upload and Download (checked in this order).
enum GameClipRefusal : int32_t {
    GameClipRefusal_Busy = 3,
    GameClipRefusal_NoData = 9,
    GameClipRefusal_BadSize = 8,
    GameClipRefusal_NotCurrentProfile = 14,
    GameClipRefusal_NotSignedIn = 15,
};

class GameClipHelper : public ListenableObj<GameClipHelperResult> {
public:
    // The record storage the transfers use; null for the online service's own.
    explicit GameClipHelper(OnlineKit::RecordStorage* storage = nullptr);
    ~GameClipHelper() override;
    GameClipHelper(const GameClipHelper&) = delete;
    GameClipHelper& operator=(const GameClipHelper&) = delete;

    // Drops any transfer. The ghost upload after a race uses 153600 to 156376 bytes and the
    // rank limit 100.
    void Configure(uint64_t profileId, const std::string& nick, int32_t profileIndex, int32_t minSize, int32_t maxSize,
                   int32_t rankLimit);
    // 1 started, else a GameClipRefusal (or 0 when no task could be made).
    int32_t Upload(const GameClipData& clip);
    // The clip's buffer receives the file; its clip size is set to the bytes received.
    int32_t Download(GameClipData& clip);
    // Every frame: reports progress when the percentage changed, and the final result.
    void Update();
    void Cancel();
    bool IsBusy();
    int32_t GetProgress();
    const GameClipHelperResult& GetLastResult() const { return m_lastResult; }
    CGS_GameClipHelperImpl* GetBackEnd() const { return m_pBackEnd; }

    // 14 when the index is not the current profile, 0 when the online profile is ready and
    // that profile signed in online, else 15.
    static int32_t CheckProfile(int32_t profileIndex);

private:
    int32_t Refusal(const NetAttribute& clip, int32_t size, bool upload) const;

    int32_t m_iMinSize = 0;
    int32_t m_iMaxSize = 0;
    int32_t m_iProfileIndex = -1;
    // In the online memory pool.
    CGS_GameClipHelperImpl* m_pBackEnd = nullptr;
    GameClipData* m_pDownloadTarget = nullptr;
    GameClipHelperResult m_lastResult;
};

} // namespace NET
