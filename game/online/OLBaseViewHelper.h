// The online pages' shared dialogs: the please-wait dialog shown while the online service
// works (one at a time, its texts changed in place when asked again), the leaderboard row's
// drop-down, and the empty answer that releases whoever waits on the helper's response.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dialogs/AsyncMessageResponse.h"

class CXR_OLBaseViewHelper {
public:
    static constexpr const char* kPleaseWaitDialog = "ONLINE_PLEASE_WAIT";
    static constexpr const char* kDropDownDialog = "LEADERBOARD_DROP_DOWN";
    static constexpr const char* kPlayerMenuDialog = "ONLINE_PLAYER_MENU";

    // `dispatcher`: where the dialogs go (none: the program's dispatcher at each call).
    explicit CXR_OLBaseViewHelper(IMessageDispatcher* dispatcher = nullptr) : m_pDispatcher(dispatcher) {}
    // A dialog still open is closed.
    ~CXR_OLBaseViewHelper();
    CXR_OLBaseViewHelper(const CXR_OLBaseViewHelper&) = delete;
    CXR_OLBaseViewHelper& operator=(const CXR_OLBaseViewHelper&) = delete;

    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

    // Posts "ONLINE_PLEASE_WAIT" with "IsBackEnabled" (only when back is allowed) and
    // "InfoText" (only when given). While it is open nothing is posted: the two values are
    // applied to the open dialog instead. An open drop-down is closed after posting.
    void ShowPleaseWait(bool backAllowed, const char* infoText);
    void ClosePleaseWait();
    bool IsPleaseWaitOpen() const { return m_uiPleaseWait != IMessageDispatcher::kNoRequest; }
    uint64_t GetPleaseWaitRequest() const { return m_uiPleaseWait; }
    // What the please-wait dialog shows now (empty: no info text).
    bool IsBackEnabled() const { return m_bBackEnabled; }
    const std::string& GetInfoText() const { return m_sInfoText; }

    // Posts "LEADERBOARD_DROP_DOWN" for a row; the request and the two context values are
    // kept until it is closed.
    void ShowLeaderboardDropDown(int32_t contextValue, int32_t contextNumber, bool ghost, const uint64_t* carInfo);
    void CloseLeaderboardDropDown();
    bool IsDropDownOpen() const { return m_oDropDown.request != IMessageDispatcher::kNoRequest; }

    // Posts "ONLINE_PLAYER_MENU" for a player of the match with the entries it offers:
    // "PLAYER_STATS"; "MUTE_PLAYER" or, for a muted player, "UNMUTE_PLAYER" (none for the
    // local player); "KICK_PLAYER" when the local player hosts and it is somebody else. The
    // menu's answer arrives in GetPlayerMenuResponse. A menu still open is closed first.
    void ShowPlayerMenu(uint64_t player, bool localPlayer, bool muted, bool localHosts);
    void ClosePlayerMenu();
    bool IsPlayerMenuOpen() const;
    uint64_t GetPlayerMenuPlayer() const { return m_uiMenuPlayer; }
    AsyncMessageResponse& GetPlayerMenuResponse() { return m_oMenuResponse; }
    // The entries the last menu offered, in order.
    const std::vector<std::string>& GetPlayerMenuEntries() const { return m_aMenuEntries; }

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

    struct DropDown {
        uint64_t request = IMessageDispatcher::kNoRequest;
        int32_t contextValue = 0;
        int32_t contextNumber = 0;
    };

    IMessageDispatcher* m_pDispatcher;
    AsyncMessageResponse m_oResponse;
    uint64_t m_uiPleaseWait = IMessageDispatcher::kNoRequest;
    bool m_bBackEnabled = false;
    std::string m_sInfoText;
    DropDown m_oDropDown;
    uint64_t m_uiMenu = IMessageDispatcher::kNoRequest;
    uint64_t m_uiMenuPlayer = 0;
    AsyncMessageResponse m_oMenuResponse;
    std::vector<std::string> m_aMenuEntries;
};
