// What the database computes over the career tables once they are read: which records
// depend on each career token, every objective by id, and the shop, office and calendar
// records sorted by the reputation (or PR, respect) they need, so that the career pages
// ask "what opens between these two values" without walking the lists.
#pragma once
#include <algorithm>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

namespace DB {

class CareerBaseObjective;

// The kinds of record a token index entry names.
enum class CareerTokenUser : int32_t {
    RaceProgram = 0,
    Color = 1,
    Livery = 2,
    Event = 3,
    Sponsor = 4,
    Vehicle = 7,
};

struct CareerTokenEntry {
    CareerTokenUser kind;
    ZUN::CObjectId record;
};

// Per token, the records that depend on it, in the order the index was built.
using CareerTokenIndex = SortedIdMap<ZUN::CGrowableArray<CareerTokenEntry>>;
// Every career objective by its id; an id given twice keeps the later objective.
using CareerObjectivesIndex = SortedIdMap<const CareerBaseObjective*>;

// Records of one kind sorted by a number they need.
template <typename R>
class CareerView {
public:
    struct Pair {
        const R* record;
        int32_t key;
    };

    void Clear() { m_aPairs.Clear(); }
    bool Reserve(size_t n) { return m_aPairs.Reserve(n); }
    void Add(const R* record, int32_t key) { m_aPairs.PushBack(Pair{record, key}); }
    // Records needing the same amount keep the order they were added in.
    void Sort()
    {
        std::stable_sort(m_aPairs.begin(), m_aPairs.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    }
    size_t Count() const { return m_aPairs.Count(); }
    const Pair& GetAt(size_t i) const { return m_aPairs[i]; }

    // Each record whose key k has lo < k <= hi, in key order; none when lo >= hi.
    template <typename F>
    void ForRange(int32_t lo, int32_t hi, F&& onPair) const
    {
        if (lo >= hi) return;
        const Pair* first = std::upper_bound(m_aPairs.begin(), m_aPairs.end(), lo,
                                             [](int32_t v, const Pair& p) { return v < p.key; });
        for (const Pair* p = first; p != m_aPairs.end() && p->key <= hi; ++p) onPair(*p);
    }
    // Each record whose key is above lo, in key order.
    template <typename F>
    void ForAbove(int32_t lo, F&& onPair) const
    {
        const Pair* first = std::upper_bound(m_aPairs.begin(), m_aPairs.end(), lo,
                                             [](int32_t v, const Pair& p) { return v < p.key; });
        for (const Pair* p = first; p != m_aPairs.end(); ++p) onPair(*p);
    }

private:
    ZUN::CGrowableArray<Pair> m_aPairs;
};

} // namespace DB
