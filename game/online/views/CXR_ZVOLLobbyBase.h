// The lobby page's rules, whatever its layout: the players table's rows (through a row order
// that follows the standings in a rally or championship), the menu bar's seven items as the
// local player's readiness, the policy, the votes and the lobby's count-down allow them, the
// count-down on the online overlay, readiness and the host's start ("READY"), leaving (ready
// players are made not ready first, then "ONLINE_LEAVE_LOBBY" is asked), the player menu
// with its information, mute and kick answers, and the session's events.
#pragma once
#include <cstdint>
#include <map>

#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/models/ChampionshipRemapper.h"
#include "game/online/models/PTK_OLPlayersListModel.h"
#include "game/online/models/RemappingModelBase.h"
#include "game/online/views/OL_BaseView.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"

class OLOverprint;
namespace ONLINE {
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kCXR_ZVOLLobbyBaseTypeDescriptor{"CXR_ZVOLLobbyBase", &kOL_BaseViewTypeDescriptor};

class CXR_ZVOLLobbyBase : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCXR_ZVOLLobbyBaseTypeDescriptor;
    // The menu bar's items: 0 always, 1 and 4 while not ready, 2 get ready, 3 standings, 5 the
    // host's selection, 6 the main action; 7 to 13 their disabled looks.
    enum MenuKey : int32_t { kMenuAlways = 0, kMenuNotReady = 1, kMenuGetReady = 2, kMenuStandings = 3, kMenuNotReady2 = 4,
                             kMenuHostSelection = 5, kMenuMain = 6, kMenuKeys = 7 };
    static constexpr int32_t kPolicyVoting = 1;
    static constexpr int32_t kPolicyHostChoice = 2;
    static constexpr uint32_t kRowRefreshMs = 2000;
    static constexpr uint32_t kStartUnderMs = 1000;
    static constexpr const char* kLeaveDialog = "ONLINE_LEAVE_LOBBY";
    static constexpr const char* kKickDialog = "ONLINE_CONFIRM_KICK";
    static constexpr const char* kInfoDialog = "ONLINE_PLAYER_INFO";

    CXR_ZVOLLobbyBase(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    // The lobby's dialog, the player menu and the wait dialog close.
    ~CXR_ZVOLLobbyBase() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t OnAttach(int32_t attachArg) override;
    void OnDetach() override;
    void OnShow() override;
    void Update(float dt) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool ShowWaitIfBusy() override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The page's actions by name (what OnTransition does with a transition of that name);
    // true when handled.
    bool HandleLobbyAction(const char* name);
    // The count-down's rules, the player rows and the menu bar, then "REFRESH_PAGE".
    virtual void RefreshLobby();
    void RefreshMenuBar();
    // "READY": ready, the host's start, the host's choice or the next vote.
    void ReadyOrStart();
    // "LEAVE": the player menu closes, a ready player is made not ready, else the question,
    // and once answered the session is left.
    void Leave();
    void InitLobby();
    void CloseLobbyDialog();
    void CloseAllDialogs();

    // The conditions the menu bar follows (all false without a session).
    bool IsLocalNotReady() const;
    bool HasOpponents() const;
    bool IsTrackChosen() const;
    bool CanReadyOrStart() const;
    bool IsHostStageSelection() const;

    // A menu item's button (not owned; null: none) and what the lobby last set on it.
    void SetMenuButton(int32_t key, Widgets::Widget* button);
    Widgets::Widget* GetMenuButton(int32_t key) const;
    bool IsMenuItemShown(int32_t key) const;
    const char* GetMenuIcon(int32_t key) const;
    const char* GetMenuScrollText(int32_t key) const;

    bool IsListReady() const { return m_bListReady; }
    bool IsCountdownChecked() const { return m_bCountdownCheck; }
    uint64_t GetKickTarget() const { return m_uiKickTarget; }
    uint64_t GetInfoTarget() const { return m_uiInfoTarget; }
    uint64_t GetLobbyDialog() const { return m_uiLobbyDialog; }
    // Transitions queued by the page itself, the last one (tests without a movie read it).
    const char* GetLastQueuedTransition() const { return m_pLastQueued; }
    PTK_OLPlayersListModel& GetPlayersModel() { return m_oPlayers; }
    RemappingModelBase& GetRowOrder() { return m_oRowOrder; }
    PTK_Table& GetPlayersTable() { return m_oPlayersTable; }
    const PTK_Table& GetPlayersTable() const { return m_oPlayersTable; }
    PTK_RollingTable& GetPageTable() { return m_oPageTable; }
    // The overlay the page steers (none: the manager's, when it holds one).
    void SetOverlay(OLOverprint* overlay) { m_pOverlay = overlay; }

protected:
    void OnOnlineFrameLabel(const char* label) override;
    ONLINE::OnlineSessionBase* Session() const;
    OLOverprint* Overlay() const;
    int32_t GameMode() const;
    int32_t Policy() const;
    int32_t LocalStatus() const;
    bool IsVotingFinished() const;
    // The vote the players are holding now (announced, not yet decided); none: 0.
    int32_t CurrentVoteKind() const;
    void SendToController(const char* event, const ZUN::GVariant& value = ZUN::GVariant());
    void QueueTransition(const char* name);
    void ShowExtraButton();
    void ResetPlayerList();
    void SetMenuItem(int32_t key, const char* icon, const char* scrollText, const char* balloonText);
    void ShowMenuItem(int32_t key, bool shown);
    void FollowSession();
    void StopFollowingSession();
    // The row of the players table that shows the menu's player; -1.
    int32_t FindTableRowOf(uint64_t player);

    bool m_bListReady = false;
    bool m_bCountdownCheck = true;
    bool m_bKilometers = true;

private:
    void UpdateCountdown(ONLINE::OnlineSessionBase& session);
    void ReadDialogAnswers();
    void OpenPlayerMenu(ONLINE::OnlineSessionBase& session);
    // Where a row's player menu opens: beside the row's button, when the page has it.
    bool MenuAnchorOfRow(int32_t row, CXR_OLBaseViewHelper::MenuAnchor& anchor) const;
    // Once a frame: the open player menu follows its row and the player's voice state.
    void FollowPlayerMenu(ONLINE::OnlineSessionBase& session);

    struct MenuItem {
        Widgets::Widget* button = nullptr;
        const char* icon = nullptr;
        const char* scrollText = nullptr;
        bool shown = false;
    };
    MenuItem m_aMenu[kMenuKeys];
    PTK_Table m_oPlayersTable;
    // The row whose player menu is open (its anchor).
    int32_t m_iMenuRow = 0;
    PTK_RollingTable m_oPageTable{nullptr, true, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    PTK_OLPlayersListModel m_oPlayers;
    ChampionshipRemapper m_oRemapper;
    RemappingModelBase m_oRowOrder;
    uint64_t m_uiKickTarget = 0;
    uint64_t m_uiInfoTarget = 0;
    uint64_t m_uiLobbyDialog = IMessageDispatcher::kNoRequest;
    float m_fRowRefreshMs = 0.0f;
    IObject* m_pFollowedSession = nullptr;
    OLOverprint* m_pOverlay = nullptr;
    const char* m_pLastQueued = nullptr;
};
