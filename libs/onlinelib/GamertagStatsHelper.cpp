// Player names by id from the preset player table.
#include "libs/onlinelib/GamertagStatsHelper.h"

#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/StatsRequests.h"

namespace ONLINE {

void GamertagStatsHelper::BuildRequest(NET::StatsReadRequest& request) const
{
    // The preset player table holds every player's name; a read without a table would fail.
    const NET::AtlasRuleset* ruleset = NET::CGS_Stats::GetRuleset();
    request.AddTable(ruleset ? ruleset->GetPlayerTableId() : -1);
}

void GamertagStatsHelper::ReadResult(const NET::StatsResultSet& result) { m_oRows.Fill(result, true, 0); }

} // namespace ONLINE
