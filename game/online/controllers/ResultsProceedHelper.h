// What the stage and sector results pages share of going on after a stage: once the match
// has acknowledged the results the proceed count-down may start (once), the head-to-head
// stage asks the session's players about a rematch, and proceeding picks the flow's label
// by the online mode (the next stage, the rally or championship results) or, after a
// head-to-head stage that may be raced again, puts the rematch question up once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/online/controllers/ResultsProceedState.h"

class IFSMTransitionHandler;
class IMessageDispatcher;
namespace GameData {
class OLSingleStageItemResult;
class OLChampionship;
}
namespace ONLINE {
class CXR_OnlineSession;
}

class ResultsProceedHelper {
public:
    // The online modes (the online configuration's mode byte).
    static constexpr int32_t kModeSingleStage = 101;
    static constexpr int32_t kModeRally = 102;
    static constexpr int32_t kModeChampionship = 103;
    static constexpr int32_t kModeSuperSpecialStage = 104;
    // The proceed count-down without a session, and the rematch question's time then.
    static constexpr int32_t kNoSessionProceedSeconds = 60;
    static constexpr int32_t kNoSessionRematchSeconds = 10;
    // The match report's state once the results are acknowledged.
    static constexpr int32_t kReportAcknowledged = 1;
    static constexpr const char* kRematchDialog = "ONLINE_REMATCH";
    static constexpr const char* kRallyResultsLabel = "GOTO_RALLY_RESULTS";
    static constexpr const char* kChampionshipResultsLabel = "GOTO_CHAMP_RESULTS";
    static constexpr const char* kProceedLabel = "PROCEED";

    // What the helper reads of the match around its page; any of it may be missing.
    struct Match {
        int32_t mode = kModeSingleStage;
        // The online championship the rematch test reads.
        const GameData::OLChampionship* series = nullptr;
        ONLINE::CXR_OnlineSession* session = nullptr;
        IMessageDispatcher* dialogs = nullptr;
        // The race's results, for the rematch question's players.
        const GameData::OLSingleStageItemResult* const* rows = nullptr;
        size_t rowCount = 0;
    };

    explicit ResultsProceedHelper(ResultsProceedState& state) : m_state(state) {}
    // A rematch question still up is closed at once.
    ~ResultsProceedHelper();
    ResultsProceedHelper(const ResultsProceedHelper&) = delete;
    ResultsProceedHelper& operator=(const ResultsProceedHelper&) = delete;

    // The match report's state as the online manager gives it.
    void SetReportState(int32_t state) { m_bAcknowledged = state == kReportAcknowledged; }
    bool IsAcknowledged() const { return m_bAcknowledged; }

    // Once the results are acknowledged and "CanProceed" is still false: in mode 104 the
    // rematch test and, when a rematch may be offered, the session's rematch question to
    // the race's players that are no special opponents; then "CanProceed". Answers the
    // seconds the proceed count-down starts with (the session's results count-down), or -1
    // when nothing changed.
    int32_t TryEnableProceed(const Match& match);
    // In mode 104 only: "CanRematch" from the online championship and the session.
    void UpdateRematch(const Match& match);
    // Nothing without "CanProceed" or a label target. Mode 101 fires "PROCEED"; 102
    // "GOTO_RALLY_RESULTS" after any stage but the first ("PROCEED" then); 103
    // "GOTO_CHAMP_RESULTS"; 104 puts up "ONLINE_REMATCH" (once, with a session) when a
    // rematch may be offered and fires nothing, else "PROCEED". Answers the label fired
    // (null when none).
    const char* Proceed(const Match& match, int32_t currentEvent, IFSMTransitionHandler* target);

    // The rematch question's answer holder and whether it was put up.
    AsyncMessageResponse& GetRematchAnswer() { return m_answer; }
    bool WasRematchPosted() const { return m_bRematchPosted; }
    uint64_t GetRematchRequest() const { return m_uiRematchRequest; }
    ResultsProceedState& GetState() { return m_state; }

private:
    ResultsProceedState& m_state;
    bool m_bAcknowledged = false;
    bool m_bRematchPosted = false;
    uint64_t m_uiRematchRequest = ~uint64_t(0);
    IMessageDispatcher* m_pRematchDialogs = nullptr;
    AsyncMessageResponse m_answer;
};
