#include "libs/db/progression/Statistic.h"

#include "platform/engine/Hash.h"

namespace dblib {

namespace {
// Hashed once at start-up; every call hands out the same value.
constexpr uint64_t s_statisticId = ZUN::Hash64("Statistic");
} // namespace

const uint64_t* Statistic::TypeIdOfStatistic()
{
    static uint64_t s_copy;
    s_copy = s_statisticId;
    return &s_copy;
}

ZUN_METADATA_DEFINE(Statistic, "dblib::Statistic")
{
    c.Getter("Class_Id", &Statistic::GetClassId);
}

} // namespace dblib
