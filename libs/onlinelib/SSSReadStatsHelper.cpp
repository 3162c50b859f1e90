// Super special stage leaderboards: the preset player table, sorted by the category's
// super special stage points.
#include "libs/onlinelib/SSSReadStatsHelper.h"

#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/onlinelib/StatKeys.h"

namespace ONLINE {

void SSSReadStatsHelper::BuildRequest(NET::StatsReadRequest& request) const
{
    const NET::AtlasRuleset* ruleset = NET::CGS_Stats::GetRuleset();
    request.AddTable(ruleset ? ruleset->GetPlayerTableId() : -1);
    const char* category = m_bHasCategory ? m_sCategory.c_str() : nullptr;
    for (const char* name : {"SSS_POINTS", "SSS_RACED", "SSS_WON"})
        request.AddColumn(StatKeys::GetStatId(category, name), name, 0);
    request.SetSort(StatKeys::GetStatId(category, "SSS_POINTS"), 1);
}

void SSSReadStatsHelper::ReadResult(const NET::StatsResultSet& result) { m_oRows.Fill(result, ReadsByPlayerIds(), 0); }

} // namespace ONLINE
