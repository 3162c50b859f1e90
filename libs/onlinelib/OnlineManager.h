// The game's online manager: when errors reach the menus (at once, or held back while a
// race or a results page runs), which errors are dropped, the session it makes for every
// match, the content a machine presents, and the process-wide instance.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace NET {
class CGS_NetVoice;
class MessageDispatcher;
}
class CXR_OLBaseViewHelper;
class OLOverprintHolder;

class CheatManager;

namespace ONLINE {

class LoginModule;
class ISteppedFlow;

class CXR_OnlineManager : public OnlineManagerBase {
public:
    // The wait movie of the online view helper.
    static constexpr const char* kWaitMovie = "Menu\\ol_pleasewait.mwf";
    // The first byte of every short-statistics record.
    static constexpr uint8_t kShortStatsFormat = 84;

    // Initialises the match maker with this manager, the protocol version and a voice chat
    // of its own, and seeds the online generator from the performance counter.
    explicit CXR_OnlineManager(NET::INetMatchMaker* matchMaker);
    ~CXR_OnlineManager() override;

    // The process-wide manager (none before start-up).
    static CXR_OnlineManager* GetInstance() { return s_pInstance; }
    // The manager the session and the race's online manager read; set while one lives.
    static CXR_OnlineManager* GetCurrent() { return s_pCurrent; }
    static uint8_t GetShortStatsFormat() { return s_uiShortStatsFormat; }

    // Held back (false), errors are recorded and collected; the first frame after
    // re-enabling tells the menus once.
    void EnableErrorReporting(bool enable) { m_uiErrorMask = enable ? 0u : 0xFFFFFFFFu; }
    bool IsErrorReportingEnabled() const { return m_uiErrorMask == 0; }
    uint32_t GetPendingErrorBits() const { return m_uiPendingErrors; }
    // Set by the leave-match state: 42 and 43 are then dropped entirely.
    void SetIgnoreAbandon(bool ignore) { m_bIgnoreAbandon = ignore; }
    bool IsIgnoringAbandon() const { return m_bIgnoreAbandon; }
    // Set by the first match-making failure (44); every later error is dropped until Reset.
    // The leave-match state waits while it is set: the error handling moves the flow on.
    bool HasFirstFailure() const { return m_bFirstFailure; }

    void ClearErrors() override;
    // Errors held back while the notice was up are still told, unless none is left to tell.
    void ForgetAnsweredError(const OnlineErrorPair& answered) override;
    void Reset() override;
    void CreateMatch(const MatchData& description) override;
    // Match type 100 is any type (-1); 101 to 104 are indexes 0 to 3.
    void QuickMatch(int32_t sessionKind, int32_t matchType, uint8_t option,
                    bool (*order)(const NET::CGS_NetHost*, const NET::CGS_NetHost*)) override;
    // From the description: its "dlc" value; else what is installed here.
    uint32_t GetContentMask(bool fromDescription, const MatchData* description) override;
    void ApplyContentMask() override;
    uint32_t GetInstalledContentMask() const { return m_uiInstalledContent; }
    void SetInstalledContentMask(uint32_t mask) { m_uiInstalledContent = mask; }
    // The mask becomes what is installed now: the bit (order index) of every pack of the
    // database that the content helper holds and that has a rally to race; 0 without a
    // helper. Called whenever the installed content may have changed.
    void RefreshInstalledContentMask() { m_uiInstalledContent = CollectInstalledContentMask(); }
    static uint32_t CollectInstalledContentMask();
    bool IsContentMaskInstalled(uint32_t mask) const { return (mask & m_uiInstalledContent) == mask; }
    static void SetContentBit(uint32_t& mask, uint32_t index, bool on);

    // What the online cheats change.
    bool IsWinLotsOfRaces() const { return m_bWinLotsOfRaces; }
    void SetWinLotsOfRaces(bool on) { m_bWinLotsOfRaces = on; }
    int32_t GetGainOneLevel() const { return m_iGainOneLevel; }
    void GainOneLevel() { ++m_iGainOneLevel; }
    // The levels were given (the race's experience took them).
    void ClearGainOneLevel() { m_iGainOneLevel = 0; }
    // The two online cheats join the cheat manager (they act only while the cheats are
    // switched on): 7 "CHEAT_ONLINE_WIN_LOTS_OF_RACES" holds the flag while its key is
    // held, 8 "ONLINE_GAIN_ONE_LEVEL" gains a level on each press and release. They leave
    // it with the manager (or with a cheat manager given later).
    static constexpr int32_t kCheatWinLotsOfRaces = 7;
    static constexpr int32_t kCheatGainOneLevel = 8;
    void RegisterCheats(CheatManager* cheats);

    // The dispatcher the sessions file their messages with (none: the process's); a test
    // that runs two machines in one process gives each its own.
    void SetDispatcher(NET::MessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

    // What makes the session of each match: the game registers its own session at start-up;
    // without one a plain session keeps the lobby.
    using SessionFactory = std::function<std::unique_ptr<OnlineSessionBase>(OnlineManagerBase*, NET::MessageDispatcher&)>;
    static void SetSessionFactory(SessionFactory factory) { s_fSessionFactory = std::move(factory); }
    static bool HasSessionFactory() { return bool(s_fSessionFactory); }

    // The online pages' dialog helper, which the game hands the manager (not owned; none
    // until then).
    void SetViewHelper(CXR_OLBaseViewHelper* helper) { m_pViewHelper = helper; }
    CXR_OLBaseViewHelper* GetViewHelper() const { return m_pViewHelper; }
    // The hold on the online overprint movie and its view, which the game hands the manager
    // (not owned; none until then).
    void SetOverprintHolder(OLOverprintHolder* holder) { m_pOverprint = holder; }
    OLOverprintHolder* GetOverprintHolder() const { return m_pOverprint; }

    // The ghost upload the game hands the manager (not owned; none until then): stepped at
    // the end of every frame step. The game takes it back before it goes.
    void SetGhostUploadFlow(ISteppedFlow* flow) { m_pGhostUploadFlow = flow; }
    ISteppedFlow* GetGhostUploadFlow() const { return m_pGhostUploadFlow; }

    // Whether the online overlay may show its chat (the manager allows it from the start).
    bool IsChatEnabled() const { return m_bChatEnabled; }
    void SetChatEnabled(bool enabled) { m_bChatEnabled = enabled; }

    // The online code's draws of random tracks and choices.
    uint32_t& GetOnlineSeed() { return m_uiOnlineSeed; }

    // The voice chat the manager made for its match maker (none when the match maker is not
    // the game's or the voice devices could not be set up).
    NET::CGS_NetVoice* GetVoice() const { return m_pVoice.get(); }

protected:
    void FrameStep(float seconds) override;
    std::unique_ptr<OnlineSessionBase> CreateSession() override;
    void PrepareCreateFormat(const MatchData& description) override;
    // 42 and 43 are dropped while abandons are ignored; the session hears of 42, 43 and 46;
    // after the first match-making failure nothing more is kept.
    bool AcceptError(int32_t code, int32_t subcode) override;
    // A kept error sets its bit among the pending ones; an error outside the mask is told at
    // once as 36 (the error waiting).
    void TellError(int32_t code, int32_t subcode) override;

private:
    void CreateVoice();
    void DestroyVoice();

    uint32_t m_uiErrorMask = 0;
    uint32_t m_uiPendingErrors = 0;
    bool m_bIgnoreAbandon = false;
    bool m_bFirstFailure = false;
    bool m_bWinLotsOfRaces = false;
    bool m_bChatEnabled = true;
    int32_t m_iGainOneLevel = 0;
    uint32_t m_uiInstalledContent = 0;
    uint32_t m_uiOnlineSeed = 0;
    NET::MessageDispatcher* m_pDispatcher = nullptr;
    std::unique_ptr<NET::CGS_NetVoice> m_pVoice;
    CXR_OLBaseViewHelper* m_pViewHelper = nullptr;
    OLOverprintHolder* m_pOverprint = nullptr;
    ISteppedFlow* m_pGhostUploadFlow = nullptr;
    CheatManager* m_pCheats = nullptr;
    // The process's manager logs the player in with a module of its own.
    std::unique_ptr<LoginModule> m_pLoginModule;

    static CXR_OnlineManager* s_pInstance;
    static CXR_OnlineManager* s_pCurrent;
    static uint8_t s_uiShortStatsFormat;
    static SessionFactory s_fSessionFactory;
    friend CXR_OnlineManager* CreateOnlineManager(std::unique_ptr<NET::INetMatchMaker>);
    friend void DestroyOnlineManager();
};

// Start-up: the online memory pool, then the process-wide manager over the match maker
// given (none: the online service's), with its login module. Null when it cannot be made;
// a second call returns the first manager.
CXR_OnlineManager* CreateOnlineManager(std::unique_ptr<NET::INetMatchMaker> matchMaker = nullptr);
// The end of the process (and of a test that started one).
void DestroyOnlineManager();

} // namespace ONLINE
