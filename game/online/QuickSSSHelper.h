// The quick super special stage's helper, owned by the online pages that start a quick
// head-to-head match: it follows the online manager, and once a match is found takes the
// player to the lobby as a quick-joining client (so that leaving the lobby later goes back
// the quick way), closing the please-wait dialog on the way.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"

class IFSMTransitionHandler;
namespace ONLINE {
class CXR_OnlineManager;
}

class QuickSSSHelper : public IObject {
public:
    // The manager's lobby route of a client that joined by a quick search.
    static constexpr int32_t kQuickClientRoute = 4;
    static constexpr const char* kGotoLobbyLabel = "GOTO_LOBBY";

    // `manager`: the online manager followed (none: the process's).
    explicit QuickSSSHelper(ONLINE::CXR_OnlineManager* manager = nullptr);
    ~QuickSSSHelper() override;
    QuickSSSHelper(const QuickSSSHelper&) = delete;
    QuickSSSHelper& operator=(const QuickSSSHelper&) = delete;

    void SetLabelTarget(IFSMTransitionHandler* target) { m_pLabelTarget = target; }
    int32_t GetState() const { return m_iState; }
    void SetState(int32_t state) { m_iState = state; }
    bool IsSearchPending() const { return m_bSearchPending; }
    void SetSearchPending(bool pending) { m_bSearchPending = pending; }

    // The manager's please-wait dialog closes, its waiters unanswered.
    void FinishPendingDialog();
    // The dialog closes, the manager takes the quick client's lobby route, the pending
    // search is over and the label target (when set) hears "GOTO_LOBBY".
    void GoToLobby();

    ONLINE::CXR_OnlineManager* GetManager() const { return m_pManager; }

private:
    ONLINE::CXR_OnlineManager* m_pManager;
    IFSMTransitionHandler* m_pLabelTarget = nullptr;
    int32_t m_iState = 0;
    QpcTimer m_timer{0};
    bool m_bTimerRunning = false;
    bool m_bSearchPending = false;
};
