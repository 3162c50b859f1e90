// A manager's list of owned items, in the order they were added.
#pragma once

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"

namespace dblib {

template <typename T>
class Manager {
public:
    Manager() = default;
    virtual ~Manager() { Clear(); }
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    size_t GetCount() const { return m_items.Count(); }
    T* GetAt(size_t index) const { return index < m_items.Count() ? m_items[index] : nullptr; }
    // Takes ownership; false (and the item destroyed) when the list could not grow.
    bool Add(T* item)
    {
        if (!item) return false;
        if (m_items.PushBack(item)) return true;
        MemDeleteObject(item);
        return false;
    }
    void Clear()
    {
        for (T* item : m_items) MemDeleteObject(item);
        m_items.Clear();
    }

protected:
    ZUN::CGrowableArray<T*> m_items;
};

} // namespace dblib
