// The online pages' shared dialogs: the please-wait dialog shown while the online service
// works (one at a time, its texts changed in place when asked again), the leaderboard row's
// drop-down, and the empty answer that releases whoever waits on the helper's response. The
// online pages observe it: when the player gives the running operation up with the wait
// dialog's back button, they hear (0, 0) on the next frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/online/dialogs/PageDialogHelper.h"
#include "libs/genericlib/IObject.h"

class CXR_OLBaseViewHelper : public IObject {
public:
    // The wait dialog's answer when the player left it with its back button.
    static constexpr const char* kAbortedResponse = "ABORTED";
    // What the observers hear then (event, argument).
    static constexpr int32_t kEventWaitAborted = 0;
    static constexpr const char* kPleaseWaitDialog = "ONLINE_PLEASE_WAIT";
    static constexpr const char* kDropDownDialog = "LEADERBOARD_DROP_DOWN";
    static constexpr const char* kPlayerMenuDialog = "ONLINE_DROP_DOWN";
    static constexpr const char* kVotingCountdownDialog = "ONLINE_VOTING_COUNTDOWN";

    // `dispatcher`: where the dialogs go (none: the program's dispatcher at each call).
    explicit CXR_OLBaseViewHelper(IMessageDispatcher* dispatcher = nullptr)
        : m_pDispatcher(dispatcher), m_oPlayerMenu(dispatcher), m_oVotingCountdown(dispatcher)
    {
    }
    // A dialog still open is closed.
    ~CXR_OLBaseViewHelper() override;
    CXR_OLBaseViewHelper(const CXR_OLBaseViewHelper&) = delete;
    CXR_OLBaseViewHelper& operator=(const CXR_OLBaseViewHelper&) = delete;

    void SetDispatcher(IMessageDispatcher* dispatcher)
    {
        m_pDispatcher = dispatcher;
        m_oPlayerMenu.SetDispatcher(dispatcher);
        m_oVotingCountdown.SetDispatcher(dispatcher);
    }

    // Posts "ONLINE_PLEASE_WAIT" with "IsBackEnabled" (only when back is allowed) and
    // "InfoText" (only when given), its answer going to the wait answer holder. While it is
    // open nothing is posted: the dialog on screen is shown again with the parameters given
    // (only those). An open drop-down is closed after posting.
    void ShowPleaseWait(bool backAllowed, const char* infoText);
    void ClosePleaseWait();
    bool IsPleaseWaitOpen() const { return m_uiPleaseWait != IMessageDispatcher::kNoRequest; }
    uint64_t GetPleaseWaitRequest() const { return m_uiPleaseWait; }
    // The wait dialog's answer holder: "ABORTED" once the player left the dialog.
    AsyncMessageResponse& GetWaitResponse() { return m_oWaitResponse; }
    // The wait dialog's back action: the holder reads "ABORTED" with the number 0.
    void AbortWait();
    // The holder reads the empty id with the number 0 (a new wait dialog does it).
    void ResetWaitResponse();
    // The wait dialog closed itself: it no longer counts as shown.
    void ForgetPleaseWait() { m_uiPleaseWait = IMessageDispatcher::kNoRequest; }
    // Once a frame: an aborted wait is told to every observer ((0, 0)) once, and the
    // holder reset.
    void Update(float dt);
    // For the run's report: wait dialogs posted and waits the player gave up.
    int32_t GetPleaseWaitPostCount() const { return m_iPleaseWaitPosts; }
    int32_t GetAbortCount() const { return m_iAborts; }
    // What the please-wait dialog shows now (empty: no info text).
    bool IsBackEnabled() const { return m_bBackEnabled; }
    const std::string& GetInfoText() const { return m_sInfoText; }

    // Where a player's drop-down opens: beside an anchor (the translation of its placement),
    // aligned so (the dialog's "ALIGNMENT_H" and "ALIGNMENT_V").
    struct MenuAnchor {
        float x = 0.0f;
        float y = 0.0f;
        int32_t alignH = 0;
        int32_t alignV = 0;
    };
    // The drop-down's width and height from its anchor.
    static constexpr float kMenuWidth = 645.0f;
    static constexpr float kMenuHeight = 2.0f;

    // The one player menu of the online pages: a player's drop-down in a match (the lobby)
    // or a leaderboard row's. Opening either closes the one open, and the wait dialog closes
    // it. Its answer arrives in GetPlayerMenuResponse.
    //
    // Posts "ONLINE_DROP_DOWN" for a player of the match with the entries it offers:
    // "PLAYER_STATS"; "MUTE_PLAYER" or, for a muted player, "UNMUTE_PLAYER" (none for the
    // local player); "KICK_PLAYER" when the local player hosts and it is somebody else.
    // Placed beside the anchor when one is given.
    void ShowPlayerMenu(uint64_t player, bool localPlayer, bool muted, bool localHosts,
                        const MenuAnchor* anchor = nullptr);
    // The open player's drop-down follows its anchor and the player's voice state: its
    // dialog on screen is placed again and the mute entry made anew.
    void UpdatePlayerMenu(const MenuAnchor& anchor, bool muted);
    // Posts "LEADERBOARD_DROP_DOWN" for a row: "PLAYER_STATS", "GHOST_DOWNLOAD" with a
    // ghost, "CAR_INFO" with a car; no mute entry. The row's two context values are kept
    // until it is closed.
    void ShowLeaderboardMenu(int32_t contextValue, int32_t contextNumber, bool ghost, const uint64_t* carInfo,
                             const MenuAnchor* anchor = nullptr);
    void ShowLeaderboardDropDown(int32_t contextValue, int32_t contextNumber, bool ghost, const uint64_t* carInfo)
    {
        ShowLeaderboardMenu(contextValue, contextNumber, ghost, carInfo);
    }
    void ClosePlayerMenu();
    void CloseLeaderboardDropDown() { ClosePlayerMenu(); }
    // A menu of either kind waits for its answer.
    bool IsPlayerMenuOpen() const;
    bool IsDropDownOpen() const { return IsPlayerMenuOpen() && m_bLeaderboardMenu; }
    uint64_t GetPlayerMenuPlayer() const { return m_oPlayerMenu.GetContextValue(); }
    AsyncMessageResponse& GetPlayerMenuResponse() { return m_oPlayerMenu.GetResponseHolder(); }
    // The leaderboard's name for the same answer ("PLAYER_STATS", "GHOST_DOWNLOAD",
    // "CAR_INFO"), for the page that opened it to take and reset.
    AsyncMessageResponse& GetDropDownResponse() { return m_oPlayerMenu.GetResponseHolder(); }
    int32_t GetDropDownContextValue() const { return m_iMenuContextValue; }
    int32_t GetDropDownContextNumber() const { return m_iMenuContextNumber; }
    // The entries the last menu offered, in order, and its dialog.
    const std::vector<std::string>& GetPlayerMenuEntries() const { return m_aMenuEntries; }
    const char* GetPlayerMenuDialog() const { return m_bLeaderboardMenu ? kDropDownDialog : kPlayerMenuDialog; }
    // For the run's report: menus posted, and the pages that posted them (by kind).
    int32_t GetPlayerMenuPostCount() const { return m_iMenuPosts; }
    int32_t GetLeaderboardMenuPostCount() const { return m_iLeaderboardMenuPosts; }
    int32_t GetPlayerMenuUpdateCount() const { return m_iMenuUpdates; }
    const MenuAnchor& GetPlayerMenuAnchor() const { return m_oMenuAnchor; }

    // A vote was announced: "ONLINE_VOTING_COUNTDOWN" goes up once (not again while it is
    // open), and the player menu and the wait dialog close.
    void ShowVotingCountdown();
    // Before the flow goes to the voting page: the count-down, when open, plays its exit.
    void CloseVotingCountdown();
    bool IsVotingCountdownOpen() const { return m_oVotingCountdown.IsOpen(); }
    PageDialogHelper& GetVotingCountdown() { return m_oVotingCountdown; }

    // The wait the helper stands for is over: the please-wait dialog closes; with `answer`
    // its waiters also get the empty answer.
    void FinishPendingResponse(bool answer);
    // The helper's response receives the empty id with the number 0, which (unlike a
    // reset) tells every subscribed observer.
    void GiveEmptyAnswer();
    AsyncMessageResponse& GetResponse() { return m_oResponse; }
    // Where the helper posts its dialogs (the dialog manager's when none was given).
    IMessageDispatcher* GetDispatcher() const { return Dispatcher(); }

private:
    IMessageDispatcher* Dispatcher() const;

    void PostMenu(const char* dialog, const std::vector<std::string>& entries, const MenuAnchor* anchor,
                  const uint64_t* carInfo, uint64_t player);

    IMessageDispatcher* m_pDispatcher;
    AsyncMessageResponse m_oResponse;
    AsyncMessageResponse m_oWaitResponse;
    int32_t m_iPleaseWaitPosts = 0;
    int32_t m_iAborts = 0;
    uint64_t m_uiPleaseWait = IMessageDispatcher::kNoRequest;
    bool m_bBackEnabled = false;
    std::string m_sInfoText;
    PageDialogHelper m_oPlayerMenu;
    bool m_bLeaderboardMenu = false;
    bool m_bMenuLocalPlayer = false;
    bool m_bMenuLocalHosts = false;
    MenuAnchor m_oMenuAnchor;
    int32_t m_iMenuUpdates = 0;
    int32_t m_iMenuContextValue = 0;
    int32_t m_iMenuContextNumber = 0;
    int32_t m_iMenuPosts = 0;
    int32_t m_iLeaderboardMenuPosts = 0;
    std::vector<std::string> m_aMenuEntries;
    PageDialogHelper m_oVotingCountdown;
};
