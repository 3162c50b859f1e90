// Leaderboards of points: the preset player table, sorted by the points of the category,
// players without points left out.
#include "libs/onlinelib/RankReadStatsHelper.h"

#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/onlinelib/StatKeys.h"

namespace ONLINE {

void RankReadStatsHelper::BuildRequest(NET::StatsReadRequest& request) const
{
    const NET::AtlasRuleset* ruleset = NET::CGS_Stats::GetRuleset();
    // Without a description no table is named, and the read fails as a read.
    request.AddTable(ruleset ? ruleset->GetPlayerTableId() : -1);
    const char* category = m_bHasCategory ? m_sCategory.c_str() : nullptr;
    if (m_bSuperSpecialStage) {
        for (const char* name : {"SSS_POINTS", "SSS_RACED", "SSS_WON"})
            request.AddColumn(StatKeys::GetStatId(category, name), name, 0);
        request.SetSort(StatKeys::GetStatId(category, "SSS_POINTS"), 1);
    } else {
        request.AddColumn(StatKeys::GetStatId(category, "POINTS"), "POINTS", 0);
        request.SetSort(StatKeys::GetStatId(category, "POINTS"), 1);
    }
    request.SetRange(0, 0);
}

void RankReadStatsHelper::ReadResult(const NET::StatsResultSet& result) { m_oRows.Fill(result, ReadsByPlayerIds(), 0); }

} // namespace ONLINE
