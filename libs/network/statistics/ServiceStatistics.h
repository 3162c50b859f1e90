// What the local online service must know of the competition statistics to keep the values
// of accepted race reports: the preset player table, the game table and every key's name,
// taken from the same description the game reads and writes them with.
#pragma once
#include "platform/onlineservice/StatisticsTables.h"

namespace NET {

class AtlasRuleset;

// Empty table names where the description has no such table.
OnlineService::StatisticsTables::Description DescribeServiceStatistics(const AtlasRuleset& ruleset);

} // namespace NET
