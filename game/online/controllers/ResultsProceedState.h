// What an online results page knows of going on after a stage: two flags the proceed step
// consults, whether the player may go on ("CanProceed") and ask for a rematch
// ("CanRematch"), and whether the proceed step has run. The page hands in what its macro
// controller's online modules hold (the match's mode, the online configuration, the
// session), so the rules need nothing above the online layer.
#pragma once
#include <cstdint>

#include <cstddef>

namespace GameData {
class EventResult;
class OLChampionship;
class OLSingleStageItemResult;
class OnlineSingleStageConfig;
}
namespace ONLINE {
class CXR_OnlineSession;
class OnlineSessionBase;
}

struct ResultsProceedState {
    // Only a super special event offers a rematch.
    static constexpr int32_t kRematchMode = 104;

    // In mode 104: "CanRematch" becomes whether a rematch may be offered (the race just run
    // completes the series: its last race, or its leader out of reach; the series is of one
    // race or has nothing left to settle; the session has another player) and is answered;
    // without a configuration 0. Any other mode is answered
    // unchanged and leaves "CanRematch" as it is.
    int32_t UpdateCanRematch(int32_t gameMode, GameData::OnlineSingleStageConfig* config,
                             const ONLINE::OnlineSessionBase* session);
    // The same test on the online championship itself (null: no rematch).
    int32_t UpdateCanRematch(int32_t gameMode, const GameData::OLChampionship* series,
                             const ONLINE::OnlineSessionBase* session);
    // The session's rematch question goes to the players of the race's results who are no
    // special opponents, open for the session's results countdown. Nothing without a
    // session.
    static void SendRematchCandidates(const GameData::EventResult& results, ONLINE::CXR_OnlineSession* session);
    // The same from the race's rows.
    static void SendRematchCandidates(const GameData::OLSingleStageItemResult* const* rows, size_t count,
                                      ONLINE::CXR_OnlineSession* session);

    bool m_bProceedAsked = false;
    bool m_bProceedAllowed = false;
    bool m_bCanProceed = false;
    bool m_bCanRematch = false;
    bool m_bProceeded = false;
};
