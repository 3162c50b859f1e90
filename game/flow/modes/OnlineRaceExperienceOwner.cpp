// The ended online race as its experience rules and statistics write read it.
#include "game/flow/modes/OnlineRaceExperienceOwner.h"

#include <algorithm>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"

// Reduces an ended online race to the values its experience rules and statistics write ask for.
// The constructor copies the result rows into two parallel vectors, so one index means the same
// player in both. The session, series and race statistics are kept as plain pointers and read
// again at later queries, so they must outlive those queries. SetRaceStats also copies into the
// local player's record when called, replacing the time and distance taken from his result row.
OnlineRaceExperienceOwner::OnlineRaceExperienceOwner(const GameData::OLRaceResults& results,
                                                     const ONLINE::OnlineSessionBase* session, bool superSpecialStage)
    : m_pSession(session), m_bSuperSpecialStage(superSpecialStage)
{
    // The rows of the race's players (a record without a player is none), in finishing order
    // whether or not the results were sorted yet.
    std::vector<const GameData::OLSingleStageItemResult*> items;
    for (uint32_t i = 0; i < results.GetCount(); ++i)
        if (const auto* item = dynamic_cast<const GameData::OLSingleStageItemResult*>(results.GetResult(i)))
            if (item->GetPlayer().m_uiPlayerId != 0) items.push_back(item);
    // The sort is stable, so rows that neither rank before the other keep the order the results
    // held them in.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        return GameData::OLSingleStageItemResult::RanksBefore(*a, *b);
    });
    for (const GameData::OLSingleStageItemResult* item : items) {
        const GameData::OLPlayerData& player = item->GetPlayer();
        const bool finished = item->HasFinished();
        ONLINE::OLRaceResult row;
        row.m_bLocal = player.m_bIsLocal;
        row.m_bDisconnected = player.m_bDisconnected;
        row.m_bFinished = finished;
        // An unfinished row carries 0, so this time means something only together with the
        // finished flag.
        row.m_fTime = finished ? item->GetLapResults().GetTotalLapTime() : 0.0f;
        m_aRows.push_back(row);
        ONLINE::RaceResultEntry entry;
        entry.m_uiPlayerId = player.m_uiPlayerId;
        entry.m_sName = std::u16string(player.GetName());
        entry.m_bDisconnected = player.m_bDisconnected;
        entry.m_bLocal = player.m_bIsLocal;
        // Having a total time is kept apart from having finished; the local player's race time
        // below depends on the total alone.
        entry.m_bHasTime = item->GetLapResults().HasTotal();
        entry.m_bFinished = finished;
        m_aEntries.push_back(entry);
        if (player.m_bIsLocal) {
            m_oLocal.m_fRaceTime = item->GetLapResults().HasTotal() ? item->GetLapResults().GetTotalLapTime() : 0.0f;
            m_oLocal.m_fDistance = item->GetDistanceRun();
        }
    }
}

const DB::OnlineRanks* OnlineRaceExperienceOwner::GetOnlineRanks() const { return &DB::GetOnlineConfig().m_Ranks; }

int32_t OnlineRaceExperienceOwner::GetOverallPoints() const
{
    int32_t points = 0;
    // Missing game data and a real score of zero both give 0 here; GetLocalGameDataPoints tells
    // them apart by its return value.
    return GetLocalGameDataPoints(false, points) ? points : 0;
}

const DB::Category* OnlineRaceExperienceOwner::FindCategory(uint64_t categoryId) const
{
    // Id 0 stands for no category and gives null without a lookup.
    return categoryId ? DB::FindCategory(ZUN::CObjectId::FromHash(categoryId)) : nullptr;
}

DB::ExperienceGain OnlineRaceExperienceOwner::GetNamedBonus(const char* name) const
{
    return DB::GetOnlineConfig().GetExperienceAward(ZUN::CObjectId(name));
}

bool OnlineRaceExperienceOwner::GetLocalGameDataPoints(bool superSpecial, int32_t& out) const
{
    // The cast gives null for a null session and for a session of another class alike; both end in
    // false with the output untouched.
    const auto* session = dynamic_cast<const ONLINE::CXR_OnlineSession*>(m_pSession);
    const ONLINE::PlayerGameData* data = session ? session->FindGameData(session->GetLocalPlayerId()) : nullptr;
    if (!data) return false;
    out = int32_t(data->m_ShortStats.GetStatValue(superSpecial ? "SSS_POINTS" : "OverallPoints"));
    return true;
}

bool OnlineRaceExperienceOwner::GetSeriesStanding(ONLINE::OLSeriesStanding& out) const
{
    // On false the output is left as the caller passed it.
    if (!m_pSeries || !m_pSeries->HasStarted()) return false;
    using Series = GameData::OLChampionship;
    const uint32_t rule = m_pSeries->GetPointsRule();
    // The series' rule is translated to the codes used here: total time gives 0, championship 1,
    // anything else 2.
    out.m_iPointsRule = rule == Series::kRuleTotalTime      ? 0
                        : rule == Series::kRuleChampionship ? 1
                                                            : 2;
    out.m_iRaceCount = int32_t(m_pSeries->GetRaceCount());
    out.m_iCurrentRace = m_pSeries->GetCurrentRaceIndex();
    // The snapshot may be null under the time rule; the count is then 0, the loop does not run and
    // the position stays -1.
    const Series::Standings* standings =
        rule == Series::kRuleTotalTime ? m_pSeries->GetCurrentSnapshot() : &m_pSeries->GetStandings();
    out.m_iLocalPosition = -1;
    out.m_iStandingCount = standings ? int32_t(standings->m_uiCount) : 0;
    for (int32_t i = 0; i < out.m_iStandingCount; ++i)
        if (standings->m_aEntries[i].GetKey() == m_pSeries->GetLocalParticipant()) {
            // The position counts from zero: a local player found in the third entry gets 2.
            out.m_iLocalPosition = i;
            break;
        }
    return true;
}

void OnlineRaceExperienceOwner::SetRaceStats(const GameStats::RaceStats* stats)
{
    m_pRaceStats = stats;
    // Null drops the pointer but leaves the local record alone, so values copied by an earlier
    // call stay in it.
    if (!stats) return;
    // Counts below zero are no counts.
    m_oLocal.m_fRaceTime = stats->RacedTime;
    m_oLocal.m_fDistance = stats->DistanceRun;
    // The clamp must come before the cast: -1 cast directly would become 4294967295.
    m_oLocal.m_uiGreenSectors = uint32_t(std::max(stats->GreenSectors, 0));
    m_oLocal.m_uiRespawns = uint32_t(std::max(stats->UsedRespawns, 0));
    m_oLocal.m_fHighestJump = stats->HighestJump;
    m_oLocal.m_fLongestJump = stats->LongestJump;
    m_oLocal.m_fLongestSkid = stats->LongestSkid;
}

bool OnlineRaceExperienceOwner::GetGreenSectorCount(uint32_t& out) const
{
    // False means no statistics were given, which differs from true with a count of 0.
    if (!m_pRaceStats) return false;
    out = uint32_t(std::max(m_pRaceStats->GreenSectors, 0));
    return true;
}
