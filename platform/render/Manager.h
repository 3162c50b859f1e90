// The engine's object lists: counted references in insertion order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"

namespace ZUN {

template <typename T>
class TManager {
public:
    TManager() = default;
    TManager(const TManager&) = delete;
    TManager& operator=(const TManager&) = delete;
    ~TManager() { RemoveAll(); }

    // Adds with a reference; null and an object already listed are refused.
    bool Add(T* object)
    {
        if (!object || Contains(object)) return false;
        ObjectRef::AddRef(object);
        m_items.push_back(object);
        return true;
    }
    bool Remove(T* object)
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i] != object) continue;
            m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(i));
            ObjectRef::Release(object);
            return true;
        }
        return false;
    }
    bool Contains(const T* object) const
    {
        for (T* o : m_items)
            if (o == object) return true;
        return false;
    }
    // Position of the object, or -1.
    int32_t Find(const T* object) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == object) return static_cast<int32_t>(i);
        return -1;
    }
    size_t GetSize() const { return m_items.size(); }
    T* GetAt(size_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    void Reserve(size_t n) { m_items.reserve(n); }
    // Releases every reference (in reverse order of addition).
    void RemoveAll()
    {
        while (!m_items.empty()) {
            T* o = m_items.back();
            m_items.pop_back();
            ObjectRef::Release(o);
        }
    }

private:
    std::vector<T*> m_items;
};

} // namespace ZUN
