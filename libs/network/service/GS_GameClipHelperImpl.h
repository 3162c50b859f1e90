// The clip helper's back end over the online service: upload and download tasks queued on
// the service owner, which steps them on "GSThread".
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/base/SharedHandle.h"
#include "libs/network/files/GameClipHelperImpl.h"
#include "libs/network/service/GS_GameClipTask.h"

namespace NET {

class CGS_GameClipHelperImpl : public GameClipHelperImpl {
public:
    // The record storage the tasks talk to; null for the online service's own.
    explicit CGS_GameClipHelperImpl(OnlineKit::RecordStorage* storage) : m_pStorage(storage) {}
    ~CGS_GameClipHelperImpl() override { Reset(); }

    bool HasTask() override { return bool(m_task); }
    bool IsRunning() override;
    void Cancel() override;
    void Configure(uint64_t profileId, const std::string& nick, int32_t rankLimit) override;
    int32_t StartUpload(const GameClipData& clip) override;
    int32_t StartDownload(const GameClipData& clip) override;
    int32_t GetProgress() override;
    int32_t GetDoneBytes() override;
    int32_t GetResult() override;
    int64_t GetValue() override;
    void Reset() override;
    bool CanUpload(int32_t) override { return true; }
    bool CanDownload(uint64_t, int32_t) override { return true; }

    const SharedHandle<GS_GameClipTask>& GetTask() const { return m_task; }
    const std::string& GetNick() const { return m_sNick; }
    uint64_t GetProfileId() const { return m_uiProfileId; }

private:
    void Queue();
    // None when not logged in: the transfer then fails.
    OnlineKit::RecordStorage* Storage() const;

    OnlineKit::RecordStorage* m_pStorage;
    SharedHandle<GS_GameClipTask> m_task;
    std::string m_sNick;
    uint64_t m_uiProfileId = 0;
    int32_t m_iRankLimit = 0;
};

} // namespace NET
