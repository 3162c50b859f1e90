/*
 * Works out whether a rematch may be offered and hands the session the players for it.
 * SendRematchCandidates does not consult m_bCanRematch; that is left to the caller.
 */
#include "game/online/ResultsProceedState.h"

#include <vector>

#include "game/gamedata/containers/OnlineSingleStageConfig.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/EventResult.h"
#include "game/online/OnlineSession.h"

int32_t ResultsProceedState::UpdateCanRematch(int32_t gameMode, GameData::OnlineSingleStageConfig* config,
                                              const ONLINE::OnlineSessionBase* session)
{
    // Another mode is returned as it came, and the flag keeps its value.
    if (gameMode != kRematchMode) return gameMode;
    if (!config) return 0;
    const GameData::OLChampionship& series = config->GetChampionship();
    // A single race passes at once; a series of 3 must also have unchanged results and be
    // undecided.
    const bool settled = series.GetRaceCount() <= 1 || (!series.HasResultsChanged() && !series.IsDecided());
    m_bCanRematch = settled && series.IsOver() && session && session->GetPlayerCount() > 1;
    return m_bCanRematch ? 1 : 0;
}

void ResultsProceedState::SendRematchCandidates(const GameData::EventResult& results, ONLINE::CXR_OnlineSession* session)
{
    if (!session) return;
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < results.GetCount(); ++i) {
        const auto* row = dynamic_cast<const GameData::OLSingleStageItemResult*>(results.GetResult(i));
        if (!row || row->GetPlayer().m_bFlag3 || row->GetPlayer().m_uiPlayerId == 0) continue;
        ids.push_back(row->GetPlayer().m_uiPlayerId);
    }
    // A negative countdown becomes 0 first, since -1 cast to unsigned would be 4294967295.
    session->StartRematch(ids, uint32_t(session->GetResultsCountdown() > 0 ? session->GetResultsCountdown() : 0));
}
