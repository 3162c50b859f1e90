// The online manager: the one object through which the game goes online outside a running
// match. It drives the match maker, turns its callbacks into session calls and into the
// error pairs the online pages show, keeps the description of the match being hosted and
// owns the current lobby/race session. The game's manager (OnlineManager) adds the
// reporting policy and the session it creates.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MapArray.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineErrorPair.h"
#include "libs/onlinelib/OnlineStatsHelper.h"

namespace NET {
class BitStream;
class INetMatchMaker;
class IStatsService;
}
class IModule;

namespace ONLINE {

class ILoginModule;
class OnlineSessionBase;
class SearchManagerBase;
class StatsWritingHelper;

class OnlineManagerBase : public IObject, public NET::CNetMatchMakingCallback {
public:
    // A new description with the "CreateMatchData" values of the online documents over it:
    // what a created match starts from.
    static void LoadCreateMatchDefaults(MatchData& description);

    // What the online pages wait for.
    enum EPendingOperation : int32_t {
        kPendingNone = 0,
        kPendingCreate = 2,
        kPendingJoin = 3,
        kPendingSearch = 4,
        kPendingLeave = 8,
    };
    // Match-maker states the manager acts on.
    enum EMatchMakerState : int32_t {
        kMMIdle = 0,
        kMMSearching = 1,
        kMMCreating = 2,
        kMMJoining = 3,
        kMMQuickJoining = 4,
        kMMLobby = 5,
        kMMLobbySpectating = 6,
        kMMArbitrating = 7,
        kMMArbitrated = 8,
        kMMStarting = 9,
        kMMRacing = 10,
        kMMEnding = 11,
        kMMEnded = 12,
        kMMLeaving = 13,
        kMMFailed = 14,
    };
    // Events to the observers (besides every reported error's own code with its subcode on
    // the base manager).
    enum EEvent : int32_t {
        kEventSessionCreated = 0,
        kEventQuickJoinResult = 4,
        kEventStatsWritten = 31,
        kEventErrorWaiting = 36,
    };
    // The match maker's failure codes.
    static constexpr int32_t kFailService = 0x8100003;
    static constexpr int32_t kFailSearch = 0x8100006;
    static constexpr int32_t kFailJoin = 0x8200000;
    static constexpr int32_t kFailQuickJoin = 0x8200001;
    static constexpr int32_t kFailArbitration = 0x8200002;
    // What the game's manager hands the match maker on start-up.
    static constexpr int32_t kMatchMakerValue = 8;
    static constexpr uint32_t kProtocolVersion = 0x63000500u;

    // The match maker is the caller's (a test's or the process's; see AdoptMatchMaker).
    // The mirrored state starts from its current state.
    explicit OnlineManagerBase(NET::INetMatchMaker* matchMaker = nullptr);
    ~OnlineManagerBase() override;
    OnlineManagerBase(const OnlineManagerBase&) = delete;
    OnlineManagerBase& operator=(const OnlineManagerBase&) = delete;

    NET::INetMatchMaker* GetMatchMaker() const { return m_pMatchMaker; }
    void SetMatchMaker(NET::INetMatchMaker* matchMaker);
    // The manager keeps and deletes this match maker.
    void AdoptMatchMaker(std::unique_ptr<NET::INetMatchMaker> matchMaker);
    // Initialise the match maker with this manager as its listener.
    int32_t InitialiseMatchMaker();

    // The session's lobby bookkeeping (0 while nothing is asked of the pages).
    int32_t GetState() const { return m_iState; }
    void SetState(int32_t state) { m_iState = state; }
    // The manager's events that the session raises (1 lobby hosted, 2 lobby joined, 5 leaving).
    void SendEvent(int32_t event) { Notify(event, 0); }

    // The host's welcome block as the joining machine's match maker stored it (its reply id
    // first); none when no reply came.
    virtual NET::BitStream* GetJoinReply();
    virtual void ReleaseJoinReply();

    // The manager's seeded generator, for the draws every machine may be asked to repeat
    // (a tied vote): 15 bits, 0 to 32767.
    void SetRandomSeed(uint32_t seed) { m_uiRandom = seed; }
    uint32_t GetRandomSeed() const { return m_uiRandom; }
    uint32_t NextRandom15()
    {
        m_uiRandom = m_uiRandom * 1103515245u + 12345u;
        return (m_uiRandom >> 16) & 0x7FFFu;
    }

    // Errors. ReportError is the only way in: the match maker's callbacks, the session and
    // AbortMatch use it. Every report is counted and a connection failure held; what the
    // manager accepts (AcceptError) is stored and then told (TellError).
    void ReportError(int32_t code, int32_t subcode);
    virtual void ClearErrors();
    bool HasFirstError() const { return m_oFirstError.IsSet(); }
    // The session's pair or the last error is set (the first error is not consulted).
    bool HasError() const;
    // The first error, else the last, else the session's, else (37, 0).
    OnlineErrorPair GetError() const;
    // GetError, then ClearErrors.
    OnlineErrorPair TakeError();
    // The player confirmed the notice of `answered`: wherever that pair is still kept (the
    // first error, the last, the session's) it is forgotten, so the next try starts with no
    // error. An error of another pair reported since stays to be told; the pending operation
    // is left as it is.
    virtual void ForgetAnsweredError(const OnlineErrorPair& answered);
    const OnlineErrorPair& GetFirstError() const { return m_oFirstError; }
    const OnlineErrorPair& GetLastError() const { return m_oLastError; }
    // How many errors were reported, kept or not.
    uint32_t GetErrorCount() const { return m_uiErrors; }
    // A connection failure (an error of class 44) was reported since the manager was last
    // reset: the pages that move on by themselves hold still, the failure handling takes
    // the flow away from them.
    static constexpr int32_t kConnectionFailureCode = 44;
    bool HasConnectionFailure() const { return m_bConnectionFailure; }
    // (43, 0), then the match maker leaves.
    void AbortMatch();
    void LeaveMatch();

    // Match making.
    virtual void CreateMatch(const MatchData& description);
    // The found hosts are tried in the order given (none: the match maker's own order).
    virtual void QuickMatch(int32_t sessionKind, int32_t matchType, uint8_t option,
                            bool (*order)(const NET::CGS_NetHost*, const NET::CGS_NetHost*));
    void CancelQuickMatch();
    // The profile the match maker presents (the first profile's nickname and id).
    void SetLocalProfile(const std::string& nickname, uint64_t profileId)
    {
        m_sNickname = nickname;
        m_uiProfileId = profileId;
    }
    const std::string& GetNickname() const { return m_sNickname; }
    uint64_t GetProfileId() const { return m_uiProfileId; }
    virtual OnlineErrorPair SetLoginLevel(int32_t level);
    int32_t GetLoginLevel() const { return m_iLoginLevel; }
    virtual void Reset();
    virtual uint32_t GetContentMask(bool fromDescription, const MatchData* description);
    virtual void ApplyContentMask() {}
    static int32_t MatchTypeToIndex(int32_t matchType);
    static int32_t IndexToMatchType(int32_t index);
    // The text of that id becomes the player's online presence.
    void SetRichPresence(const char* textId);
    const std::string& GetRichPresence() const { return m_sRichPresence; }

    // The per-frame entry: the online service, the match maker, the session, then FrameStep.
    void Update(float seconds);

    // The modules the online layer offers the flows (the login module among them), filed
    // under their own class's id; the caller keeps them and removes them before they go.
    // A second module of one class replaces the first. False for null.
    bool AddModule(IModule* module);
    void RemoveModule(IModule* module);
    IModule* FindModule(const ZUN::CObjectId& classId) const;
    // The module filed as "LoginModule"; null before one is added.
    ILoginModule* GetLoginModule() const;

    OnlineSessionBase* GetSession() const { return m_pSession.get(); }
    SearchManagerBase* GetSearchManager() const { return m_pSearchManager.get(); }
    // Tells the session's observers the match is over and deletes it.
    void DestroySession();
    int32_t GetPendingOperation() const { return m_iPendingOperation; }
    int32_t GetMirroredState() const { return m_iMirroredState; }
    // How the current match was reached (its match mode): 1 from the search results, 2
    // hosted, 3 and 4 quick match, 5 a friends' match; 0 none.
    int32_t GetLobbyRoute() const { return m_iLobbyRoute; }
    void SetLobbyRoute(int32_t route) { m_iLobbyRoute = route; }
    int32_t GetStatsWrittenResult() const { return m_iStatsWritten; }
    void SetStatsWrittenResult(int32_t value) { m_iStatsWritten = value; }
    const MatchData& GetHostedMatch() const { return m_oHostedMatch; }
    // The match the menus set up: the description takes its kind, type, progress and
    // parameters.
    void SetHostedMatch(const MatchData& description) { m_oHostedMatch.Copy(description); }
    // The options of the match being set up while no session runs (the template's values
    // until the menus change them).
    MatchData& GetMatchOptions() { return m_oMatchOptions; }
    const NET::CGS_NetSessionCreateFormat& GetCreateFormat() const { return m_oCreateFormat; }
    const NET::CGS_NetSessionQueryFormat& GetQueryFormat() const { return m_oQueryFormat; }
    // Whether an accepted invitation (its platform bytes, unread here) leads to the match
    // already joined. The online service gives invitations no match of their own to compare,
    // so no invitation is taken for this match: the controller in charge decides.
    virtual bool IsInvitationForThisMatch(const void* invitation) const
    {
        (void)invitation;
        return false;
    }

    // Statistics. The pages' reads run one at a time through the manager's statistics
    // helper, whose failures the manager reports as the error (44, 9).
    OnlineStatsHelper& GetStatsHelper() { return *m_pStatsHelper; }
    // The competition statistics service the reads go to (not owned; null: every read fails
    // cleanly). Given while no read is queued; false, changing nothing, otherwise.
    bool SetStatsService(NET::IStatsService* service);
    // The page's reading helper joins the queue (the manager's copy of the handle); the
    // handle given is released. The flag changes nothing of the read.
    void QueueStatsRequest(SharedHandle<StatsReadingHelper>& helper, bool flag = false);
    // The writer's request goes to the match maker's competition report; a request without
    // values is not sent and counts as written at once. Without a match maker that reports
    // statistics the write fails (reported as not written).
    void SubmitStatsWrite(const StatsWritingHelper& writer);
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    static constexpr int32_t kStatsErrorCode = 44;
    static constexpr int32_t kStatsErrorSubcode = 9;

    // The match maker's callbacks.
    void WriteJoinInfo(NET::CGS_NetPlayer* player, NET::BitStream& stream) override;
    void OnPlayerJoined(NET::CGS_NetPlayer* player) override;
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;
    void OnStateChanged(int32_t state) override;
    void OnFailure(int32_t code, int32_t subcode) override;
    void OnFatalError(int32_t code, int32_t subcode) override;
    void OnStatsWritten(bool written) override;
    void OnSessionMessage(NET::BitStream& stream, NET::CGS_NetPlayer* sender) override;

protected:
    virtual void FrameStep(float) {}
    // The seconds the peers' time-outs advance by this step: the frame's, or on the frame
    // clock the real time since the previous step.
    float PeerSeconds(float seconds);
    // The game's manager makes its own session; the plain manager makes none.
    virtual std::unique_ptr<OnlineSessionBase> CreateSession();
    // The plain manager reports only the kind, the player count and the match type.
    virtual void PrepareCreateFormat(const MatchData& description);
    // A found host's description for a join (the search manager's); the defaults with the
    // "CreateMatchData" values when nothing was selected.
    void ReadSelectedSearchResult(MatchData& description);
    void FreeSearchResults();
    // Stores the pair where its code belongs and tells the session of 42 and 43.
    void RecordError(int32_t code, int32_t subcode);
    // Whether a counted report is kept: the plain manager keeps every one.
    virtual bool AcceptError(int32_t, int32_t) { return true; }
    // A kept error reaches the observers: the plain manager tells (code, subcode).
    virtual void TellError(int32_t code, int32_t subcode);
    void OnSessionReady(int32_t previousState);

    NET::CGS_NetSessionCreateFormat m_oCreateFormat;
    NET::CGS_NetSessionQueryFormat m_oQueryFormat;
    OnlineErrorPair m_oFirstError;
    OnlineErrorPair m_oLastError;
    int32_t m_iPendingOperation = kPendingNone;
    int32_t m_iMirroredState = 0;
    int32_t m_iLoginLevel = 0;
    int32_t m_iLobbyRoute = 0;
    NET::INetMatchMaker* m_pMatchMaker;
    std::unique_ptr<NET::INetMatchMaker> m_pOwnedMatchMaker;
    std::unique_ptr<SearchManagerBase> m_pSearchManager;
    std::unique_ptr<OnlineSessionBase> m_pSession;
    MatchData m_oHostedMatch;
    MatchData m_oMatchOptions;
    int32_t m_iStatsWritten = 0;

private:
    void MakeStatsHelper(NET::IStatsService* service);

    std::unique_ptr<OnlineStatsHelper> m_pStatsHelper;
    // The real clock's reading at the last step on the frame clock (0: none yet).
    uint64_t m_uiLastPeerStepUs = 0;
    uint32_t m_uiRandom = 1;
    int32_t m_iState = 0;
    uint32_t m_uiErrors = 0;
    bool m_bConnectionFailure = false;
    std::string m_sRichPresence;
    std::string m_sNickname;
    uint64_t m_uiProfileId = 0;
    ZUN::MapArray m_oModules;
};

} // namespace ONLINE
