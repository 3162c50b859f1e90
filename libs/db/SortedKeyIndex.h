// The database's range indexes: values kept in ascending order of a signed key, from which
// range queries collect the values whose keys fall between two bounds.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"

namespace DB {

template <typename V>
class SortedKeyIndex {
public:
    struct Pair {
        V value{};
        int32_t key = 0;
    };

    // Inserts after every pair of an equal key, so equal keys keep their insertion order.
    bool Insert(const V& value, int32_t key)
    {
        size_t at = m_aPairs.Count();
        while (at > 0 && m_aPairs[at - 1].key > key) --at;
        return m_aPairs.InsertAt(at, Pair{value, key}) != nullptr;
    }
    size_t Count() const { return m_aPairs.Count(); }
    const Pair& operator[](size_t i) const { return m_aPairs[i]; }

    // Empties `out`, then appends the pairs whose keys lie between the bounds, in order; each
    // bound taken or left out by its flag. Nothing when min is not below max.
    void CollectRange(int32_t min, bool lowerInclusive, int32_t max, bool upperInclusive,
                      ZUN::CGrowableArray<Pair>& out) const
    {
        out.Clear();
        if (min >= max) return;
        size_t lower = 0;
        while (lower < m_aPairs.Count() && (lowerInclusive ? m_aPairs[lower].key < min : m_aPairs[lower].key <= min)) ++lower;
        size_t upper = m_aPairs.Count();
        while (upper > 0 && (upperInclusive ? m_aPairs[upper - 1].key > max : m_aPairs[upper - 1].key >= max)) --upper;
        for (size_t i = lower; i < upper; ++i) out.PushBack(m_aPairs[i]);
    }

private:
    ZUN::CGrowableArray<Pair> m_aPairs;
};

} // namespace DB
