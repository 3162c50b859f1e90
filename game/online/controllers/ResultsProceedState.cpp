/*
 * Decides whether a head-to-head series may be raced again and gathers the players to ask. Both
 * questions have a convenience overload that unwraps its container and passes on to the one doing
 * the work.
 */
#include "game/online/controllers/ResultsProceedState.h"

#include <vector>

#include "game/gamedata/containers/OnlineSingleStageConfig.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/EventResult.h"
#include "game/online/session/OnlineSession.h"

int32_t ResultsProceedState::UpdateCanRematch(int32_t gameMode, GameData::OnlineSingleStageConfig* config,
                                              const ONLINE::OnlineSessionBase* session)
{
    // The answer is a yes or no only in mode 104: mode 102, for instance, comes back as 102, which
    // is not a yes.
    if (gameMode != kRematchMode) return gameMode;
    if (!config) return 0;
    return UpdateCanRematch(gameMode, &config->GetChampionship(), session);
}

int32_t ResultsProceedState::UpdateCanRematch(int32_t gameMode, const GameData::OLChampionship* series,
                                              const ONLINE::OnlineSessionBase* session)
{
    if (gameMode != kRematchMode) return gameMode;
    // A missing series answers 0 but leaves m_bCanRematch at its previous value.
    if (!series) return 0;
    // A single race counts as settled whatever the two flags say; in a series of three, either
    // flag being set is enough to rule the rematch out.
    const bool settled = series->GetRaceCount() <= 1 || (!series->HasResultsChanged() && !series->IsDecided());
    // The race just run may end the series: its last, or one whose leader can no longer be
    // caught.
    const bool complete = series->HasStarted() && series->IsLeadBeyondReach();
    m_bCanRematch = settled && complete && session && session->GetPlayerCount() > 1;
    return m_bCanRematch ? 1 : 0;
}

void ResultsProceedState::SendRematchCandidates(const GameData::EventResult& results, ONLINE::CXR_OnlineSession* session)
{
    if (!session) return;
    std::vector<const GameData::OLSingleStageItemResult*> rows;
    // A result of another type becomes a null row, which the overload below skips.
    for (uint32_t i = 0; i < results.GetCount(); ++i)
        rows.push_back(dynamic_cast<const GameData::OLSingleStageItemResult*>(results.GetResult(i)));
    SendRematchCandidates(rows.data(), rows.size(), session);
}

void ResultsProceedState::SendRematchCandidates(const GameData::OLSingleStageItemResult* const* rows, size_t count,
                                                ONLINE::CXR_OnlineSession* session)
{
    if (!session) return;
    std::vector<uint64_t> ids;
    for (size_t i = 0; i < count; ++i) {
        const GameData::OLSingleStageItemResult* row = rows[i];
        if (!row || row->GetPlayer().m_bFlag3 || row->GetPlayer().m_uiPlayerId == 0) continue;
        ids.push_back(row->GetPlayer().m_uiPlayerId);
    }
    // A negative countdown is raised to 0 before the cast; -5 would otherwise turn into
    // 4294967291. The call is made even when no row qualified and the list is empty.
    session->StartRematch(ids, uint32_t(session->GetResultsCountdown() > 0 ? session->GetResultsCountdown() : 0));
}
