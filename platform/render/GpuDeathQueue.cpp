/*
 * Keeps one list of deaths per listener, all under one mutex, and copies each noted death into
 * every list, so one listener's Take leaves the others' lists as they were.
 */
#include "platform/render/GpuDeathQueue.h"

#include <algorithm>

namespace ZUN {

GpuDeathQueue& GpuDeathQueue::Instance()
{
    // Never destroyed: textures held by other static objects die after every static of this
    // file would have.
    static GpuDeathQueue* s_instance = new GpuDeathQueue;
    return *s_instance;
}

void GpuDeathQueue::Listen(const void* listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A repeated Listen changes nothing, so deaths not taken yet stay in the list.
    for (const auto& list : m_lists)
        if (list.first == listener) return;
    m_lists.emplace_back(listener, std::vector<SDeath>());
    m_listeners.store(uint32_t(m_lists.size()));
}

void GpuDeathQueue::Leave(const void* listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_lists.erase(std::remove_if(m_lists.begin(), m_lists.end(), [&](const auto& l) { return l.first == listener; }),
                  m_lists.end());
    m_listeners.store(uint32_t(m_lists.size()));
}

void GpuDeathQueue::Note(eKind kind, uint32_t serial)
{
    // With no listeners the death is dropped before the lock; a listener that joins later won't
    // hear of it.
    if (m_listeners.load() == 0) return;
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& list : m_lists) list.second.push_back(SDeath{kind, serial});
}

std::vector<GpuDeathQueue::SDeath> GpuDeathQueue::Take(const void* listener)
{
    std::vector<SDeath> taken;
    std::lock_guard<std::mutex> lock(m_lock);
    // The swap leaves the kept list empty, so each death is handed over once; an unknown listener
    // gets an empty vector.
    for (auto& list : m_lists)
        if (list.first == listener) taken.swap(list.second);
    return taken;
}

size_t GpuDeathQueue::GetPending(const void* listener) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& list : m_lists)
        if (list.first == listener) return list.second.size();
    return 0;
}

} // namespace ZUN
