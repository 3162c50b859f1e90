// Points of the online series and the power stage.
#include "libs/db/ChampionshipPoints.h"

#include "libs/db/Queries.h"

namespace DB {

namespace {

int32_t PointsOrDefault(const ZUN::CObjectId& table, uint32_t position)
{
    int32_t points = GetPointsForPosition(table, position);
    // -1 marks a place the table does not list, so a listed 0 stays 0 and does not turn into the
    // default.
    return points == -1 ? GetPointsTableFallback(table) : points;
}

constexpr ZUN::CObjectId kChampionship("Championship");
constexpr ZUN::CObjectId kPowerStage("PowerStage");
constexpr ZUN::CObjectId kSuperSpecialStage("SuperSpecialStage");

} // namespace

int32_t GetChampionshipPoints(uint32_t position) { return PointsOrDefault(kChampionship, position); }
int32_t GetPowerStagePoints(uint32_t position) { return PointsOrDefault(kPowerStage, position); }
int32_t GetSuperSpecialStagePoints(uint32_t position) { return PointsOrDefault(kSuperSpecialStage, position); }
// Retiring has no finishing place, so this asks the table directly, without the -1 test of
// PointsOrDefault.
int32_t GetChampionshipRetirePoints() { return GetPointsTableRetirePoints(kChampionship); }

} // namespace DB
