/*
 * Writes go through the observer, rally and statistics pointers given at construction, while the
 * two queries look up their tables by hashed name in the game statistics registry. Any of these
 * may be absent, and the call then skips that step or answers false. Race updates and race ends
 * are also announced to the achievements, even when there is no observer to record them.
 */
#include "game/flow/modules/GameStatsModule.h"

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/ProfileValueTable.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/db/Database.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/Hash.h"

namespace {

// Without an achievements manager the event is dropped, not kept for later.
void Report(const char* event)
{
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

} // namespace

void GameStatsModule::SetStatsRecording(bool on)
{
    // The mode has to change before the refresh, which recomputes the block that is active at that
    // moment.
    if (m_pStats) m_pStats->m_eStatsMode = on ? GameStats::StatsMode::Online : GameStats::StatsMode::Offline;
    RefreshStats();
}

void GameStatsModule::RefreshStats()
{
    if (m_pObserver) m_pObserver->RefreshDerivedStatistics();
}

void GameStatsModule::UpdateRaceStats(const ZUN::CObjectId& category, CAbsRace* race)
{
    if (m_pObserver) m_pObserver->UpdateRaceStatistics(category, race);
    // Sent after the observer's update, so whoever reacts to it finds this race already counted.
    Report("STATISTICS_UPDATED");
}

void GameStatsModule::EndRaceStats(int32_t position, bool crossedFinishLine)
{
    if (m_pObserver) m_pObserver->OnPlayerFinished(position, crossedFinishLine);
    Report("ON_END_RACE");
}

void GameStatsModule::RallyEnded(const QELRallyStats::RallyResult& result)
{
    if (m_pRallies) m_pRallies->OnRallyFinished(result);
}

bool GameStatsModule::RecordCategoryRace(const GameStats::CategoryEventRecord& event)
{
    return m_pStats && m_pStats->RecordCategoryEvent(event);
}

bool GameStatsModule::GetLastRaceRecordRank(int32_t& rank) const
{
    // Cleared first so that every early return leaves 0; the search below writes to a local, and
    // its place is copied out only on success.
    rank = 0;
    static constexpr uint64_t kStatsContainer = ZUN::Hash64("StatsContainer");
    static constexpr uint64_t kTracksRecords = ZUN::Hash64("TracksRecordStats");
    // Find's result is cast without a type check, so the hashed name alone ties the entry to its
    // type.
    const auto* stats = static_cast<const GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainer));
    auto* records = static_cast<GameStats::TracksRecordStats*>(dblib::GetGameStatsRegistry()->Find(kTracksRecords));
    if (!stats || !records) return false;
    // A run retired from never reached the line: it has no place among the records.
    if (!stats->Race.PlayerFinished) return false;
    // Passing false makes this a lookup only, so asking for a rank does not claim a table for a
    // track that has none.
    const GameStats::SingleTrackRecordStats* table = records->TrackRecords.FindOrClaim(stats->Race.Track, false);
    if (!table) return false;
    int32_t place = 0;
    if (!table->FindRank(stats->Race.TrackTime.RecordTime, place, stats->Race.TrackTime)) return false;
    rank = place;
    return true;
}

bool GameStatsModule::GetProfileValue(GameStats::ProfileValue& out) const
{
    static constexpr uint64_t kProfileValues = ZUN::Hash64("ProfileValueTable");
    const auto* table = static_cast<const GameStats::ProfileValueTable*>(dblib::GetGameStatsRegistry()->Find(kProfileValues));
    const CXR_ProfileMng* profiles = GetProfileManager();
    if (!table || !profiles) return false;
    // The profile index is passed on unchecked, leaving Get to answer false when it has no row.
    return table->Get(profiles->GetCurrentProfileIndex(), out);
}
