/*
 * Counts one finished rally from the inside out: first the rally's entry, then its category, then
 * the active half. Each summary is recomputed after the counts and streaks beneath it have
 * changed, so that order matters.
 */
#include "game/gamedata/stats/QELRallyStats.h"

#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "platform/engine/Hash.h"

void QELRallyStats::OnRallyFinished(const RallyResult& result)
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    auto* stats = static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey));
    if (!stats) return;
    GameStats::GlobalStats& half = stats->GetActiveStats();
    GameStats::CategoryStats* category = half.ClaimCategory(result.Category);
    if (!category) return;
    const bool won = result.Won == 1;
    GameStats::EventExtendedStats& single = category->SinglePlayerOnlyStats;
    // Without a rally entry the category streak stays as it was, but the half's streak below still
    // moves.
    if (GameStats::RallyStats* rally = single.Rallies.FindOrClaim(result.Rally.Get64(), true)) {
        ++rally->CompletedRallies;
        if (won) ++rally->RalliesWon;
        single.RalliesWonStreak().Update(won);
    }
    single.Recompute();
    half.HallOfFameStats.SinglePlayerOnlyStats.RalliesWonStreak().Update(won);
    half.RecomputeOwn();
}
