// What the online service owner's task queue holds: a unit of work with its own lock and
// the id its kit requests carry back as user data. The service thread steps it, the owner
// steps it on the main thread until it has ended.
#pragma once
#include <cstdint>

#include "platform/engine/Threads.h"

namespace GameSpy {

class IGS_Task {
public:
    IGS_Task() { ZUN::InitializeCriticalSection(&m_lock); }
    virtual ~IGS_Task() { ZUN::DeleteCriticalSection(&m_lock); }
    IGS_Task(const IGS_Task&) = delete;
    IGS_Task& operator=(const IGS_Task&) = delete;

    // Main-thread step (handlers and observers are told here).
    virtual void Complete() = 0;
    // Service-thread step; answers the state (3, 4 and 5 end the task).
    virtual int32_t Update() = 0;
    // Whether an ended task may be let go: a task whose kit request is still out stays
    // findable for the reply.
    virtual bool CanRelease() { return true; }
    virtual void OnServiceError() {}
    // Whether ending in failure (status 4) means the online session failed. A request the
    // service answered with a refusal (no permission, a full table, a missing file) is the
    // request's failure, and the player stays logged in to hear about it.
    virtual bool FailureEndsSession() { return true; }
    // The service thread stops pumping.
    virtual void OnServiceEnd() {}

    void Lock() { ZUN::EnterCriticalSection(&m_lock); }
    void Unlock() { ZUN::LeaveCriticalSection(&m_lock); }
    // -1 until the queue takes the task.
    int32_t GetTaskId() const { return m_iTaskId; }
    void SetTaskId(int32_t id) { m_iTaskId = id; }

private:
    ZUN::CRITICAL_SECTION m_lock;
    int32_t m_iTaskId = -1;
};

// Holds a task's lock for one scope.
class GS_TaskLock {
public:
    explicit GS_TaskLock(IGS_Task& task) : m_task(task) { m_task.Lock(); }
    ~GS_TaskLock() { m_task.Unlock(); }
    GS_TaskLock(const GS_TaskLock&) = delete;
    GS_TaskLock& operator=(const GS_TaskLock&) = delete;

private:
    IGS_Task& m_task;
};

} // namespace GameSpy
