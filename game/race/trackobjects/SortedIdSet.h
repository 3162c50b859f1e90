// A set of 32-bit entry ids kept as a sorted array without duplicates, searched by
// bisection: which track objects moved, were recorded or wait to be restored.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"

class SortedIdSet {
public:
    bool Contains(uint32_t id) const
    {
        const uint32_t* end = m_ids.Data() + m_ids.Count();
        const uint32_t* at = std::lower_bound(m_ids.Data(), end, id);
        return at != end && *at == id;
    }
    void Insert(uint32_t id)
    {
        const size_t at = size_t(std::lower_bound(m_ids.Data(), m_ids.Data() + m_ids.Count(), id) - m_ids.Data());
        if (at < m_ids.Count() && m_ids[at] == id) return;
        m_ids.InsertAt(at, id);
    }
    void Remove(uint32_t id)
    {
        const size_t at = size_t(std::lower_bound(m_ids.Data(), m_ids.Data() + m_ids.Count(), id) - m_ids.Data());
        if (at < m_ids.Count() && m_ids[at] == id) m_ids.RemoveAt(at);
    }
    // Room for every id of the processor, so that no step allocates.
    void Reserve(size_t n) { m_ids.Reserve(n); }
    void Clear() { m_ids.Clear(); }
    size_t Count() const { return m_ids.Count(); }
    bool IsEmpty() const { return m_ids.Count() == 0; }
    uint32_t operator[](size_t i) const { return m_ids[i]; }
    const uint32_t* begin() const { return m_ids.Data(); }
    const uint32_t* end() const { return m_ids.Data() + m_ids.Count(); }

private:
    ZUN::CGrowableArray<uint32_t> m_ids;
};
