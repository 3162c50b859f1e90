/*
 * Records streaming requests in one shared object: Run and the setters store what they are given,
 * and the getters hand back copies. Every method but GetInstance holds m_lock for its whole body,
 * so a single call sees whole values, though a change may come between two calls. Run and
 * StopRunning count each call, even when the state is already the one asked for.
 */
#include "platform/engine/StreamingManager.h"

namespace ZUN::Streaming {

Manager* Manager::GetInstance()
{
    // Built on the first call; the language makes that safe when several threads arrive together.
    static Manager s_manager;
    return &s_manager;
}

void Manager::SetDrivePath(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_drivePath = path;
}

std::string Manager::GetDrivePath() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_drivePath;
}

void Manager::SetUpdateParameters(const RuntimeInfo& info)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_parameters = info;
}

RuntimeInfo Manager::GetUpdateParameters() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_parameters;
}

void Manager::Run(const std::string& list, CWorld* world)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A second Run without a stop simply replaces the list and the world.
    m_list = list;
    m_pWorld = world;
    m_bRunning = true;
    ++m_runs;
}

void Manager::StopRunning()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The list is kept, so GetRunList still names the last one after a stop.
    m_bRunning = false;
    m_pWorld = nullptr;
    ++m_stops;
}

bool Manager::IsRunning() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_bRunning;
}

std::string Manager::GetRunList() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_list;
}

CWorld* Manager::GetWorld() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pWorld;
}

uint32_t Manager::GetRunCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_runs;
}

uint32_t Manager::GetStopCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_stops;
}

void Manager::Reset()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_drivePath.clear();
    m_parameters = RuntimeInfo();
    m_list.clear();
    m_pWorld = nullptr;
    m_bRunning = false;
    m_runs = m_stops = 0;
}

} // namespace ZUN::Streaming
