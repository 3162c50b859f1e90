// Stage time leaderboards read from the ghost table of the stage's rally.
#include "libs/onlinelib/TimeAttackReadStatsHelper.h"

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/onlinelib/StatKeys.h"

namespace ONLINE {

void TimeAttackReadStatsHelper::SetTrack(const DB::Track* track)
{
    m_pTrack = track;
    m_bHasStage = track != nullptr;
    if (!track) return;
    const DB::Rally* rally = DB::FindRallyOfStage(track->GetId());
    m_sRally = rally ? rally->m_szGameSpyName.c_str() : "";
    m_sTrack = track->m_szGameSpyName.c_str();
}

void TimeAttackReadStatsHelper::SetStage(const char* rally, const char* track)
{
    m_pTrack = nullptr;
    m_bHasStage = track != nullptr;
    m_sRally = rally ? rally : "";
    m_sTrack = track ? track : "";
}

void TimeAttackReadStatsHelper::BuildRequest(NET::StatsReadRequest& request) const
{
    // Without a stage no table is named, and the read fails as a read.
    const int32_t table = m_bHasStage ? StatKeys::GetGhostTableId(m_sRally.c_str()) : -1;
    request.AddTable(table);
    if (table < 0) return;
    const int32_t time = StatKeys::GetTimeStatId(m_sTrack.c_str(), table);
    request.AddColumn(time, "TIME", 0);
    if (m_bClip) request.AddColumn(StatKeys::GetClipStatId(m_sTrack.c_str(), table), "FILE_ID", 0);
    request.SetSort(time, 1);
    request.SetRange(0, 0);
}

void TimeAttackReadStatsHelper::ReadResult(const NET::StatsResultSet& result) { m_oRows.Fill(result, ReadsByPlayerIds(), 0); }

} // namespace ONLINE
