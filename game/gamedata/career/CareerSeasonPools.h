// The staff and mechanics offered for hire in a season, drawn from a saved seed: the same
// seed always gives the same pools, so only the seeds are saved.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

// Replace `pool` with the season's members; its length is the pool size below. A row of the
// group-selection table without candidates adds empty ids.
void GenerateSeasonMechanics(uint32_t seed, ZUN::CGrowableArray<ZUN::CObjectId>& pool);
void GenerateSeasonStaff(uint32_t seed, ZUN::CGrowableArray<ZUN::CObjectId>& pool);
// The number of members a season offers: the sum of the group-selection rows' sizes.
size_t GetSeasonMechanicsPoolSize();
size_t GetSeasonStaffPoolSize();

} // namespace GameData
