// A statistics array: the entries in use sit at the front of the values. Every element
// class shares the one class name "GameStats_Stats_Array"; the class registry keeps the
// first by name, and a member reaches its own instance's element class directly.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameStats {

inline constexpr const char* kStatsArrayClassName = "GameStats_Stats_Array";

// An entry id that marks a free entry: 0 or the empty id.
inline bool IsFreeId(uint64_t id) { return id == 0 || id == ZUN::CObjectId::kEmpty; }

template <typename X>
struct StatsArray {
    ZUN::CGrowableArray<X> m_oValues;
    int32_t m_iUsedElements = 0; // entries in use at the front of m_oValues

    // n default entries, none claimed.
    void Init(size_t n)
    {
        m_oValues.Clear();
        m_oValues.Resize(n);
        m_iUsedElements = 0;
    }
    // Every entry back to default and none claimed; the storage stays.
    void Reset()
    {
        for (X& entry : m_oValues) entry = X();
        m_iUsedElements = 0;
    }
    // The entry of the id. The scan from the front ends at the first free entry (the claimed
    // entries are always the first ones): with `claim` that entry takes the id, else null.
    // Null as well when every entry holds another id.
    X* FindOrClaim(uint64_t id, bool claim)
    {
        for (size_t i = 0; i < m_oValues.Count(); ++i) {
            X& entry = m_oValues[i];
            if (IsFreeId(entry.Id)) {
                if (!claim) return nullptr;
                entry.Id = id;
                m_iUsedElements = int32_t(i + 1);
                return &entry;
            }
            if (entry.Id == id) return &entry;
        }
        return nullptr;
    }
    // Adds the other table's claimed entries into this one, claiming what is missing; an entry
    // that finds no room is dropped. Each entry lands where FindOrClaim would put it; a table
    // of up to kIndexedEntries finds its entries through a sorted index on the stack.
    void MergeFrom(const StatsArray& other)
    {
        if (m_oValues.Count() > kIndexedEntries) {
            for (size_t i = 0; i < other.GetUsedCount(); ++i) {
                const X& from = other.m_oValues[i];
                if (X* to = FindOrClaim(from.Id, true)) AddCounters(*to, from);
            }
            return;
        }
        IdIndex index[kIndexedEntries];
        size_t indexed = BuildIndex(index);
        for (size_t i = 0; i < other.GetUsedCount(); ++i) {
            const X& from = other.m_oValues[i];
            const IdIndex* at = std::lower_bound(index, index + indexed, IdIndex{from.Id, 0});
            if (at != index + indexed && at->id == from.Id) {
                AddCounters(m_oValues[at->at], from);
                continue;
            }
            X* to = FindOrClaim(from.Id, true);
            if (!to) continue;
            AddCounters(*to, from);
            // The new entry joins the index (it sits after every indexed one).
            IdIndex* slot = std::lower_bound(index, index + indexed, IdIndex{from.Id, 0});
            std::move_backward(slot, index + indexed, index + indexed + 1);
            *slot = IdIndex{from.Id, uint32_t(to - m_oValues.Data())};
            ++indexed;
        }
    }
    // The number of distinct ids among the claimed entries passing `counts`.
    template <typename P>
    int32_t CountDistinct(P counts) const
    {
        IdIndex stackIndex[kIndexedEntries];
        size_t n = 0;
        for (size_t i = 0; i < GetUsedCount(); ++i) {
            if (!counts(m_oValues[i])) continue;
            if (n == kIndexedEntries) return CountDistinctSlowly(counts);
            stackIndex[n++] = IdIndex{m_oValues[i].Id, uint32_t(i)};
        }
        std::sort(stackIndex, stackIndex + n);
        int32_t distinct = 0;
        for (size_t i = 0; i < n; ++i) distinct += (i == 0 || stackIndex[i].id != stackIndex[i - 1].id) ? 1 : 0;
        return distinct;
    }
    // The claimed entries (never more than the storage holds, whatever a save said).
    size_t GetUsedCount() const
    {
        return m_iUsedElements < 0 ? 0 : (size_t(m_iUsedElements) < m_oValues.Count() ? size_t(m_iUsedElements) : m_oValues.Count());
    }
    X& operator[](size_t i) { return m_oValues[i]; }
    const X& operator[](size_t i) const { return m_oValues[i]; }

    static ZUN::Metadata::Class* GetMetaClass();

private:
    // Tables up to this size merge and count through an index on the stack.
    static constexpr size_t kIndexedEntries = 256;
    struct IdIndex {
        uint64_t id;
        uint32_t at;
        bool operator<(const IdIndex& o) const { return id != o.id ? id < o.id : at < o.at; }
    };
    // The entries FindOrClaim reaches (those before the first free one), by id then index.
    size_t BuildIndex(IdIndex* index) const
    {
        size_t n = 0;
        for (; n < m_oValues.Count() && !IsFreeId(m_oValues[n].Id); ++n) index[n] = IdIndex{m_oValues[n].Id, uint32_t(n)};
        std::sort(index, index + n);
        return n;
    }
    template <typename P>
    int32_t CountDistinctSlowly(P counts) const
    {
        int32_t count = 0;
        for (size_t i = 0; i < GetUsedCount(); ++i) {
            if (!counts(m_oValues[i])) continue;
            bool seen = false;
            for (size_t j = 0; j < i && !seen; ++j) seen = counts(m_oValues[j]) && m_oValues[j].Id == m_oValues[i].Id;
            if (!seen) ++count;
        }
        return count;
    }

public:
    static void DescribeMetadata(ZUN::Metadata::ClassBuilder<StatsArray>& c)
    {
        c.Member("m_oValues", &StatsArray::m_oValues);
        c.Member("m_iUsedElements", &StatsArray::m_iUsedElements);
    }
};

template <typename X>
ZUN::Metadata::Class* StatsArray<X>::GetMetaClass()
{
    // Built once per element class; only the first of them is findable by the shared name.
    static ZUN::Metadata::Class* const s_class = [] {
        ZUN::Metadata::ClassInitRecord record;
        record.byteSize = uint32_t(sizeof(StatsArray));
        record.name = kStatsArrayClassName;
        static ZUN::Metadata::InstancerImpl<StatsArray> s_instancer;
        record.instancer = &s_instancer;
        auto* cls = MemNew<ZUN::Metadata::Detail::ReflectedClass<StatsArray>>(record);
        if (!cls) return static_cast<ZUN::Metadata::Class*>(nullptr);
        if (!ZUN::Metadata::FindClass(kStatsArrayClassName)) ZUN::Metadata::RegisterClass(cls);
        ZUN::Metadata::ClassBuilder<StatsArray> builder(*cls);
        DescribeMetadata(builder);
        builder.Finish();
        return static_cast<ZUN::Metadata::Class*>(cls);
    }();
    return s_class;
}

} // namespace GameStats
