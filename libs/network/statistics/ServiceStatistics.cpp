/*
 * Collects the preset player table's name, the first game table's name and the key names by id
 * from a loaded ruleset.
 */
#include "libs/network/statistics/ServiceStatistics.h"

#include "libs/network/statistics/AtlasRuleset.h"

namespace NET {

OnlineService::StatisticsTables::Description DescribeServiceStatistics(const AtlasRuleset& ruleset)
{
    OnlineService::StatisticsTables::Description out;
    if (const AtlasTable* player = ruleset.FindPresetPlayerTable()) out.playerTable = player->GetName();
    if (const AtlasTable* game = ruleset.FindFirstGameTable()) out.gameTable = game->GetName();
    // Ids of zero or below are left out; for a repeated id the last name stays.
    for (const AtlasKey& key : ruleset.GetKeys())
        if (key.m_iId > 0) out.keyNames[uint32_t(key.m_iId)] = key.m_szName;
    return out;
}

} // namespace NET
