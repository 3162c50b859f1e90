// The live clip tasks by id, so that a late kit reply never reaches a task that has gone.
#include "libs/network/service/GS_GameClipTask.h"

#include <map>
#include <mutex>

namespace NET {

namespace {

struct LiveClipTasks {
    std::mutex lock;
    std::map<int32_t, GS_GameClipTask*> tasks;
    int32_t nextId = 1;
};

LiveClipTasks& Live()
{
    static LiveClipTasks live;
    return live;
}

} // namespace

GS_GameClipTask::GS_GameClipTask()
{
    LiveClipTasks& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    m_iClipTaskId = live.nextId++;
    if (live.nextId <= 0) live.nextId = 1;
    live.tasks[m_iClipTaskId] = this;
}

GS_GameClipTask::~GS_GameClipTask()
{
    // A reply running on another thread holds the list: the task goes once it is done.
    LiveClipTasks& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.tasks.erase(m_iClipTaskId);
}

bool GS_GameClipTask::WithTaskBase(int32_t clipTaskId, const std::function<void(GS_GameClipTask&)>& reply)
{
    LiveClipTasks& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    auto it = live.tasks.find(clipTaskId);
    if (it == live.tasks.end()) return false;
    GameSpy::GS_TaskLock taskLock(*it->second);
    reply(*it->second);
    return true;
}

void GS_GameClipTask::RequestCancel()
{
    GameSpy::GS_TaskLock lock(*this);
    m_bCancelRequested = true;
}

bool GS_GameClipTask::IsCancelRequested()
{
    GameSpy::GS_TaskLock lock(*this);
    return m_bCancelRequested;
}

GameClipStatus GS_GameClipTask::GetStatus()
{
    GameSpy::GS_TaskLock lock(*this);
    return m_status;
}

} // namespace NET
