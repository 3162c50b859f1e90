// What the experience rules and the race-end statistics write read of an online race that
// has just ended: its result rows in the results' order, the online configuration's ranks
// and awards, and the local player's points as the session's game data hold them.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/onlinelib/OLExperienceGain.h"
#include "libs/onlinelib/RankWriteStatsHelper.h"

namespace GameData {
class OLChampionship;
class OLRaceResults;
} // namespace GameData
namespace GameStats {
struct RaceStats;
}
namespace ONLINE {
class OnlineSessionBase;
}

class OnlineRaceExperienceOwner : public ONLINE::OLExperienceOwner {
public:
    // The rows of the race's players are read now, in finishing order; the session (may be
    // null) is read when asked.
    OnlineRaceExperienceOwner(const GameData::OLRaceResults& results, const ONLINE::OnlineSessionBase* session,
                              bool superSpecialStage);

    const DB::OnlineRanks* GetOnlineRanks() const override;
    // "OverallPoints" of the local player's short statistics in the session; 0 without.
    int32_t GetOverallPoints() const override;
    // The online controller's records of the races left unfinished (not owned; null: none).
    const ONLINE::UnfinishedRaceRecords* GetUnfinishedRaceRecords() const override { return m_pUnfinished; }
    void SetUnfinishedRaceRecords(const ONLINE::UnfinishedRaceRecords* records) { m_pUnfinished = records; }
    const DB::Category* FindCategory(uint64_t categoryId) const override;
    const std::vector<ONLINE::OLRaceResult>& GetRaceResults() const override { return m_aRows; }
    bool IsSuperSpecialStageEvent() const override { return m_bSuperSpecialStage; }
    // The online configuration's award under that name; an empty gain when none.
    DB::ExperienceGain GetNamedBonus(const char* name) const override;
    bool GetLocalGameDataPoints(bool superSpecial, int32_t& out) const override;
    // The online series the race belongs to (not owned; null: none), read when asked.
    void SetSeries(const GameData::OLChampionship* series) { m_pSeries = series; }
    // Once the series has begun: its points rule, races and the local player's place in the
    // standings the rule reads (the current race's total-time snapshot under the time rule,
    // else the series' standings).
    bool GetSeriesStanding(ONLINE::OLSeriesStanding& out) const override;
    // The local player's statistics of the race as the game statistics observed it (null:
    // none): its green sectors for the rules, and its time, distance, sectors, respawns,
    // jumps and skid for the write (the result row's time and distance stand without).
    void SetRaceStats(const GameStats::RaceStats* stats);
    bool GetGreenSectorCount(uint32_t& out) const override;

    // The same rows as the statistics write reads them, and the local player's race.
    const std::vector<ONLINE::RaceResultEntry>& GetEntries() const { return m_aEntries; }
    const ONLINE::RaceStatistics& GetLocalStatistics() const { return m_oLocal; }

private:
    std::vector<ONLINE::OLRaceResult> m_aRows;
    std::vector<ONLINE::RaceResultEntry> m_aEntries;
    ONLINE::RaceStatistics m_oLocal;
    const ONLINE::OnlineSessionBase* m_pSession;
    const GameData::OLChampionship* m_pSeries = nullptr;
    const GameStats::RaceStats* m_pRaceStats = nullptr;
    const ONLINE::UnfinishedRaceRecords* m_pUnfinished = nullptr;
    bool m_bSuperSpecialStage;
};
