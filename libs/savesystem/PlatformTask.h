// Platform work the profile manager runs one task at a time, a step per frame (a
// sign-in dialog, a storage query on platforms that have them).
#pragma once
#include <cstdint>

class PlatformTask {
public:
    // What Start and Update answer: the task goes on, or it is over (done or failed).
    static constexpr int kTaskDone = 0;
    static constexpr int kTaskRunning = 1;
    static constexpr int kTaskFailed = 2;

    PlatformTask() = default;
    PlatformTask(const PlatformTask&) = delete;
    PlatformTask& operator=(const PlatformTask&) = delete;
    virtual ~PlatformTask() = default;
    virtual int Start() = 0;
    virtual int Update() = 0;
    // The manager drops the task while it runs.
    virtual void Cancel() {}

    int32_t GetTaskId() const { return m_iTaskId; }
    void SetTaskId(int32_t id) { m_iTaskId = id; }

private:
    int32_t m_iTaskId = 0;
};
