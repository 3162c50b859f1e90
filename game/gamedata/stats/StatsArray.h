// A statistics array: the entries in use sit at the front of the values. Every element
// class shares the one class name "GameStats_Stats_Array"; the class registry keeps the
// first by name, and a member reaches its own instance's element class directly.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameStats {

inline constexpr const char* kStatsArrayClassName = "GameStats_Stats_Array";

template <typename X>
struct StatsArray {
    ZUN::CGrowableArray<X> m_oValues;
    int32_t m_iUsedElements = 0; // entries in use at the front of m_oValues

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
