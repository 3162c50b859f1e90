// A game-clip transfer queued on the online service owner: its status is written on
// "GSThread" and read by the clip helper once a frame. The kit's replies find the task by
// its clip task id, never through a pointer they were handed: a task dropped before its
// reply came back is simply not found.
#pragma once
#include <cstdint>
#include <functional>

#include "libs/network/service/IGS_Task.h"

namespace OnlineKit {
class RecordStorage;
}

namespace NET {

struct GameClipStatus {
    // 1 running, 0 succeeded, 2 failed.
    int32_t status = 1;
    int32_t result = 1;
    int64_t value = -1;
    int32_t doneBytes = 0;
    int32_t totalBytes = 0;
};

enum GameClipStatusCode : int32_t {
    GameClipStatus_Succeeded = 0,
    GameClipStatus_Running = 1,
    GameClipStatus_Failed = 2,
};

// What the service owner's queue hears from a step.
enum GameClipStep : int32_t {
    GameClipStep_Working = 2,
    GameClipStep_Ended = 3,
    GameClipStep_Broken = 4,
};

class GS_GameClipTask : public GameSpy::IGS_Task {
public:
    GS_GameClipTask();
    ~GS_GameClipTask() override;

    void Complete() override {}
    bool CanRelease() override { return true; }
    void OnServiceError() override { RequestCancel(); }
    void OnServiceEnd() override { RequestCancel(); }

    // Seen by the next service step, which stops the transfer.
    void RequestCancel();
    bool IsCancelRequested();
    GameClipStatus GetStatus();
    int32_t GetClipTaskId() const { return m_iClipTaskId; }

protected:
    // Runs `reply` on the live clip task with that id, under its lock; false when no such task
    // lives any more (or it is of another kind).
    template <typename T>
    static bool WithTask(int32_t clipTaskId, const std::function<void(T&)>& reply)
    {
        return WithTaskBase(clipTaskId, [&](GS_GameClipTask& task) {
            if (T* typed = dynamic_cast<T*>(&task)) reply(*typed);
        });
    }

    GameClipStatus m_status;
    bool m_bCancelRequested = false;

private:
    static bool WithTaskBase(int32_t clipTaskId, const std::function<void(GS_GameClipTask&)>& reply);

    int32_t m_iClipTaskId;
};

} // namespace NET
