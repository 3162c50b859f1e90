// The quick super special stage's helper, owned by the online page that starts a quick
// head-to-head match: it asks the online manager to quick-join a super special stage
// match and, when none is found, hosts one itself and waits ten seconds for an opponent.
// Once a match is found (or an opponent joins the hosted one) it takes the player to the
// lobby, closing the please-wait dialog on the way.
#pragma once
#include <cstdint>
#include <functional>

#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"

class IFSMTransitionHandler;
namespace ONLINE {
class CXR_OnlineManager;
class MatchData;
class OnlineSessionBase;
}

class QuickSSSHelper : public IObject, public DialogEventsObserver {
public:
    // The manager's lobby route of a client that joined by a quick search, and of a host
    // of a quick super special stage.
    static constexpr int32_t kQuickClientRoute = 4;
    static constexpr int32_t kQuickHostRoute = 3;
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateWaitingToHost = 2;
    static constexpr int32_t kStateHosted = 3;
    static constexpr int32_t kMatchType = 104;
    // How long a hosted match waits for an opponent.
    static constexpr uint32_t kHostWaitSeconds = 10;
    static constexpr const char* kGotoLobbyLabel = "GOTO_LOBBY";
    static constexpr const char* kWaitText = "OL_PLEASE_WAIT2";
    static constexpr const char* kNoRoomDialog = "ONLINE_NO_ROOM_FOUND";
    static constexpr const char* kNoPrivilegeDialog = "ONLINE_NO_GAME_PRIVILEGE";
    // A silver account: no online games.
    static constexpr int32_t kLoginWithoutGames = 1;

    // `manager`: the online manager followed (none: the process's).
    explicit QuickSSSHelper(ONLINE::CXR_OnlineManager* manager = nullptr);
    ~QuickSSSHelper() override;
    QuickSSSHelper(const QuickSSSHelper&) = delete;
    QuickSSSHelper& operator=(const QuickSSSHelper&) = delete;

    void SetLabelTarget(IFSMTransitionHandler* target) { m_pLabelTarget = target; }
    int32_t GetState() const { return m_iState; }
    void SetState(int32_t state) { m_iState = state; }
    // A quick search or hosting is under way.
    bool IsSearchPending() const { return m_bSearchPending; }
    void SetSearchPending(bool pending) { m_bSearchPending = pending; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    // How a hosted match is opened (the online module's; none: the manager's CreateMatch).
    using MatchHost = std::function<void(const ONLINE::MatchData&)>;
    void SetMatchHost(MatchHost host) { m_fHost = std::move(host); }

    // "SSSSTART": a quick search for a super special stage match.
    void StartQuickSearch();
    // "SSSWAIT" (nothing found): the player waits while this machine hosts a match.
    void PrepareHosting();
    // "QUICKJOIN_SUCCESS".
    void OnQuickJoinSuccess() { GoToLobby(); }
    // Once a frame from the owner: hosts once the match maker is idle; a hosted match
    // nobody joined in time is left and the player told.
    void Update();
    // Hosts a two-player super special stage match with a random stage and no damage.
    void HostQuickSSS();
    // The search or the hosted match is given up.
    void Cancel();

    // The manager's please-wait dialog closes, its waiters unanswered.
    void FinishPendingDialog();
    // The dialog closes, the manager takes the quick client's lobby route, the pending
    // search is over and the label target (when set) hears "GOTO_LOBBY".
    void GoToLobby();

    ONLINE::CXR_OnlineManager* GetManager() const { return m_pManager; }

    // The manager's session coming and going, and a player joining it.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The player dismissed the please-wait dialog (the answer may come from the dialog
    // manager's thread: the frame step cancels).
    void OnDialogEvent() override { m_bDismissed = true; }

private:
    void ObserveSession(ONLINE::OnlineSessionBase* session);
    void StopTimer() { m_bTimerRunning = false; }
    void PostDialog(const char* dialog) const;

    ONLINE::CXR_OnlineManager* m_pManager;
    IFSMTransitionHandler* m_pLabelTarget = nullptr;
    ONLINE::OnlineSessionBase* m_pSession = nullptr;
    int32_t m_iState = kStateIdle;
    QpcTimer m_timer{0};
    bool m_bTimerRunning = false;
    bool m_bSearchPending = false;
    bool m_bDismissed = false;
    bool m_bSubscribed = false;
    MatchHost m_fHost;
};
