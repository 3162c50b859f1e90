// The back end of the clip helper: holds the one clip transfer and runs it on the online
// service's queue.
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/files/GameClipData.h"

namespace NET {

class GameClipHelperImpl {
public:
    virtual ~GameClipHelperImpl() = default;
    virtual bool HasTask() = 0;
    virtual bool IsRunning() = 0;
    virtual void Cancel() = 0;
    // Drops any task.
    virtual void Configure(uint64_t profileId, const std::string& nick, int32_t rankLimit) = 0;
    // 1 started, 0 when no task could be made.
    virtual int32_t StartUpload(const GameClipData& clip) = 0;
    virtual int32_t StartDownload(const GameClipData& clip) = 0;
    virtual int32_t GetProgress() = 0;
    virtual int32_t GetDoneBytes() = 0;
    virtual int32_t GetResult() = 0;
    virtual int64_t GetValue() = 0;
    // Cancels a running task and drops it.
    virtual void Reset() = 0;
    virtual bool CanUpload(int32_t profileIndex) = 0;
    virtual bool CanDownload(uint64_t id, int32_t profileIndex) = 0;
};

} // namespace NET
