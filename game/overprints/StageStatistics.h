// The current stage's statistics the HUD raises: the splits where the player was fastest
// and the most places gained at once. Null while no statistics container is registered.
#pragma once
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "platform/engine/Hash.h"

namespace StageStatistics {

inline GameStats::RaceStats* Current()
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    auto* stats = static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey));
    return stats ? &stats->Race : nullptr;
}

} // namespace StageStatistics
