// Players' online statistics read from the preset player table.
#include "game/gamedata/online/PlayerStatsHelper.h"

#include "libs/db/OnlineConfig.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/onlinelib/StatKeys.h"

namespace ONLINE {

void PlayerStatsHelper::BuildRequest(NET::StatsReadRequest& request) const
{
    const NET::AtlasRuleset* ruleset = NET::CGS_Stats::GetRuleset();
    // Without a description no table is named, and the read fails as a read.
    request.AddTable(ruleset ? ruleset->GetPlayerTableId() : -1);
    for (const char* name : kColumns) request.AddColumn(StatKeys::GetStatId(nullptr, name), name, 0);
    const auto& categories = DB::GetOnlineConfig().m_aCategories;
    for (uint32_t i = 0; i < categories.Count(); ++i)
        request.AddColumn(StatKeys::GetStatId(categories[i].m_szName, "POINTS"), "UNUSED", 0);
    request.SetSort(StatKeys::GetStatId(nullptr, "POINTS"), 1);
}

void PlayerStatsHelper::ReadResult(const NET::StatsResultSet& result) { m_oRows.Fill(result, ReadsByPlayerIds(), 0); }

} // namespace ONLINE
