// Growable arrays of shared handles (the service's task lists) and of handles with an add
// flag (its pending list). Not thread-safe: their owners guard them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/network/base/SharedHandle.h"

template <typename T>
class SharedHandleArray {
public:
    using Iterator = typename std::vector<SharedHandle<T>>::iterator;

    // Grows to max(16, 2 × count) when full; the new element shares the handle's object.
    void PushBack(const SharedHandle<T>& handle)
    {
        if (m_aItems.size() == m_aItems.capacity()) m_aItems.reserve(m_aItems.size() < 8 ? 16 : 2 * m_aItems.size());
        m_aItems.push_back(handle);
    }
    // Moves the following elements down by one and drops the last; the others keep their
    // order. Returns the position that now holds the next element.
    size_t EraseAt(size_t position)
    {
        if (position >= m_aItems.size()) return m_aItems.size();
        for (size_t i = position; i + 1 < m_aItems.size(); ++i) m_aItems[i].Assign(m_aItems[i + 1]);
        m_aItems.back().Release();
        m_aItems.pop_back();
        return position;
    }
    // Drops the shares of the handles in [first, end); the elements stay, empty.
    void ReleaseRange(size_t first, size_t end)
    {
        for (size_t i = first; i < end && i < m_aItems.size(); ++i) m_aItems[i].Release();
    }
    void Destroy()
    {
        ReleaseRange(0, m_aItems.size());
        m_aItems.clear();
        m_aItems.shrink_to_fit();
    }
    // The first element in [first, end) whose object exists and carries the task id; `end`
    // when there is none.
    size_t FindByTaskId(size_t first, size_t end, int32_t taskId) const
    {
        for (size_t i = first; i < end && i < m_aItems.size(); ++i)
            if (m_aItems[i] && m_aItems[i]->GetTaskId() == taskId) return i;
        return end;
    }

    size_t GetCount() const { return m_aItems.size(); }
    size_t GetCapacity() const { return m_aItems.capacity(); }
    SharedHandle<T>& operator[](size_t i) { return m_aItems[i]; }
    const SharedHandle<T>& operator[](size_t i) const { return m_aItems[i]; }

private:
    std::vector<SharedHandle<T>> m_aItems;
};

// A handle and whether the service is to add (true) or remove the task.
template <typename T>
struct PendingTask {
    SharedHandle<T> handle;
    bool add = true;
};

template <typename T>
class PendingTaskArray {
public:
    void PushBack(const PendingTask<T>& entry)
    {
        if (m_aItems.size() == m_aItems.capacity()) m_aItems.reserve(m_aItems.size() < 8 ? 16 : 2 * m_aItems.size());
        m_aItems.push_back(entry);
    }
    void ReleaseRange(size_t first, size_t end)
    {
        for (size_t i = first; i < end && i < m_aItems.size(); ++i) m_aItems[i].handle.Release();
    }
    void Destroy()
    {
        ReleaseRange(0, m_aItems.size());
        m_aItems.clear();
        m_aItems.shrink_to_fit();
    }
    size_t GetCount() const { return m_aItems.size(); }
    PendingTask<T>& operator[](size_t i) { return m_aItems[i]; }

private:
    std::vector<PendingTask<T>> m_aItems;
};
