// Points of a finishing place in the online series and the power stage: the named points
// tables of the database, with their default for a place the table does not list.
#pragma once
#include <cstdint>

namespace DB {

// The "Championship", "PowerStage" and "SuperSpecialStage" tables at a 0-based place; the
// table's "DefaultPoints" where it lists nothing for that place. A missing table gives 0.
int32_t GetChampionshipPoints(uint32_t position);
int32_t GetPowerStagePoints(uint32_t position);
int32_t GetSuperSpecialStagePoints(uint32_t position);
// The "Championship" table's "RetirePoints".
int32_t GetChampionshipRetirePoints();

} // namespace DB
