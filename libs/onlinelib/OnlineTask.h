// A session task: a small state machine the session owns and steps once a frame while it
// runs a procedure among the players (a synchronised kick, a vote, a rematch).
#pragma once
#include <cstdint>

namespace NET {
class CGS_NetPlayer;
}

namespace ONLINE {

class OnlineSessionBase;

template <class S>
class BaseTask {
public:
    enum EState : int32_t { kNotStarted = 0, kRunning = 1, kFinished = 2, kFailed = 3 };

    explicit BaseTask(int32_t taskId) : m_iTaskId(taskId) {}
    virtual ~BaseTask() = default;
    // The task's state after this frame; the session deletes a finished or failed task.
    virtual int32_t Update() = 0;

    void Bind(S* session) { m_pSession = session; }
    S* GetSession() const { return m_pSession; }
    int32_t GetTaskId() const { return m_iTaskId; }
    int32_t GetState() const { return m_iState; }
    // The procedure is over for its owner: the session deletes the task on its next step.
    void MarkEnded() { m_iState = kFinished; }

protected:
    S* m_pSession = nullptr;
    int32_t m_iState = kNotStarted;
    int32_t m_iTaskId = 0;
};

class OnlineTask : public BaseTask<OnlineSessionBase> {
public:
    using BaseTask::BaseTask;
    virtual void OnPlayerJoined(NET::CGS_NetPlayer*) {}
    virtual void OnPlayerLeft(NET::CGS_NetPlayer*) {}
};

} // namespace ONLINE
