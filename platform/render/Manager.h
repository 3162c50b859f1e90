// The engine's object lists: counted references in insertion order.
#pragma once
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <unordered_set>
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
        if (!object || !m_index.insert(object).second) return false;
        ObjectRef::AddRef(object);
        m_items.push_back(object);
        return true;
    }
    bool Remove(T* object)
    {
        if (!object || m_index.erase(object) == 0) return false;
        // Lists are emptied from the back more often than from the front.
        for (size_t i = m_items.size(); i-- > 0;) {
            if (m_items[i] != object) continue;
            m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
        ObjectRef::Release(object);
        return true;
    }
    bool Contains(const T* object) const { return m_index.count(const_cast<T*>(object)) != 0; }
    // Position of the object, or -1.
    int32_t Find(const T* object) const
    {
        if (!Contains(object)) return -1;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == object) return static_cast<int32_t>(i);
        return -1;
    }
    size_t GetSize() const { return m_items.size(); }
    T* GetAt(size_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    void Reserve(size_t n)
    {
        m_items.reserve(n);
        m_index.reserve(n);
    }
    // Takes out every object the test picks, all tested before any is released, keeping
    // the others in order; answers how many went. One pass however many go.
    template <typename Pred>
    size_t RemoveIf(Pred pick)
    {
        std::vector<T*> picked;
        size_t kept = 0;
        for (T* o : m_items) {
            if (pick(o)) picked.push_back(o);
            else m_items[kept++] = o;
        }
        m_items.resize(kept);
        for (T* o : picked) m_index.erase(o);
        for (T* o : picked) ObjectRef::Release(o);
        return picked.size();
    }
    // Reorders the list by the order given; objects the order does not tell apart keep
    // their places.
    template <typename Less>
    void StableSort(Less less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }
    // Releases every reference (in reverse order of addition).
    void RemoveAll()
    {
        while (!m_items.empty()) {
            T* o = m_items.back();
            m_items.pop_back();
            m_index.erase(o);
            ObjectRef::Release(o);
        }
    }

private:
    std::vector<T*> m_items;
    // The listed objects, so that a look-up costs the same in a list of 100,000 (one
    // file world holds every object of its archive).
    std::unordered_set<T*> m_index;
};

} // namespace ZUN
