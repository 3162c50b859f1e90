// A statistics array: the entries in use sit at the front of the values. Every element
// class shares the one class name "GameStats_Stats_Array"; the class registry keeps the
// first by name, and a member reaches its own instance's element class directly.
#pragma once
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
    // that finds no room is dropped.
    void MergeFrom(const StatsArray& other)
    {
        for (size_t i = 0; i < other.GetUsedCount(); ++i) {
            const X& from = other.m_oValues[i];
            if (X* to = FindOrClaim(from.Id, true)) AddCounters(*to, from);
        }
    }
    // The claimed entries (never more than the storage holds, whatever a save said).
    size_t GetUsedCount() const
    {
        return m_iUsedElements < 0 ? 0 : (size_t(m_iUsedElements) < m_oValues.Count() ? size_t(m_iUsedElements) : m_oValues.Count());
    }
    X& operator[](size_t i) { return m_oValues[i]; }
    const X& operator[](size_t i) const { return m_oValues[i]; }

    static ZUN::Metadata::Class* GetMetaClass();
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
