// The session of one online match as this machine sees it: the players' lobby records, the
// lobby countdown on the network clock, the host's welcome block for a joining player, the
// roster exchange that takes every racer from the lobby into the race and the way back. It
// receives the session messages 64 to 71; the game's session fills in the hooks.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/onlinelib/IRaceCollisionListener.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineErrorPair.h"
#include "libs/onlinelib/OnlineTask.h"
#include "libs/onlinelib/PlayerData.h"
#include "libs/onlinelib/SessionChatLog.h"
#include "libs/onlinelib/SessionMessages.h"

namespace NET {
class CGS_NetPlayer;
class CNetPlayerBase;
class INetMatchMaker;
class MessageDispatcher;
class UGNetworkManager;
}

namespace ONLINE {

class OnlineManagerBase;
class RematchTask;
class SyncKickTask;
class VotingTask;

class OnlineSessionBase : public IObject, public NET::MessageListener {
public:
    // Phases of the match.
    static constexpr int32_t kPhaseLobby = 1024;
    static constexpr int32_t kPhaseRace = 1025;
    // Player status in the lobby and the race.
    enum EStatus : int32_t {
        kStatusNone = 0,
        kStatusNotReady = 1,
        kStatusReady = 2,
        kStatusRaceOver = 3,
        kStatusSpectator = 4,
        kStatusStarting = 5,
        kStatusClosing = 6,
        kStatusRacing = 7,
    };
    // Match-maker states the session acts on.
    enum EMatchState : int32_t {
        kMMJoining = 3,
        kMMQuickJoining = 4,
        kMMLobby = 5,
        kMMLobbySpectating = 6,
        kMMArbitrating = 7,
        kMMStarting = 9,
        kMMInRace = 10,
        kMMEnding = 11,
        kMMEnded = 12,
        kMMLeaving = 13,
    };
    // Events to the observers; the argument points at the player's 64-bit id where one is
    // concerned.
    enum EEvent : int32_t {
        kEventPlayerJoined = 7,
        kEventPlayerLeft = 8,
        kEventPlayerChanged = 9,
        kEventPlayerClosing = 10,
        kEventSessionChanged = 11,
        kEventPlayersChanged = 12,
        kEventMatchDataChanged = 13,
        kEventMatchStarting = 14,
        kEventRaceStarting = 15,
        kEventRosterComplete = 16,
        kEventMatchEnded = 21,
        kEventBackInLobby = 22,
        // A synchronised kick round ended (the argument is its key).
        kEventSyncKickEnded = 28,
        // A vote moved on: 0 announced, 1 open, 2 a vote counted, 3 decided, 4 state sent.
        kEventVote = 29,
        // The match closes while this machine's race still runs (the game's session).
        kEventRaceClosing = 32,
        kEventChatLine = 33,
        kEventLogLine = 34,
        // The rematch moved on (the argument is the kind of its message).
        kEventRematch = 35,
        // The local player has loaded the race.
        kEventLocalLoaded = 251,
    };
    // The race's transport channels: mode 1 (every race message) travels ordered and never
    // dropped; mode 3 (vehicle states) unreliable.
    static constexpr uint32_t kChannelOrdered = 1;
    static constexpr uint32_t kChannelStates = 2;
    // Errors the session reports to the manager.
    static constexpr int32_t kErrorShortOfPlayers = 43;
    static constexpr int32_t kErrorMatchMaker = 42;
    static constexpr int32_t kErrorMatchMakerLost = 46;
    static constexpr uint32_t kConnectionThresholdCount = 4;

    explicit OnlineSessionBase(OnlineManagerBase* manager);
    // Files the session messages with the dispatcher given (a test that runs two machines in
    // one process gives each its own); received race messages go there too.
    OnlineSessionBase(OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher);
    ~OnlineSessionBase() override;

    // Process-wide: the lobby countdown's length and the connection thresholds (ms), both
    // set from the online configuration by the game's session.
    static void SetLobbyDuration(uint32_t milliseconds) { s_uiLobbyDuration = milliseconds; }
    static uint32_t GetLobbyDuration() { return s_uiLobbyDuration; }
    static void SetConnectionThresholds(const int32_t* values, uint32_t count);
    static int32_t GetConnectionThreshold(uint32_t index)
    {
        return index < kConnectionThresholdCount ? s_aConnectionThresholds[index] : 0;
    }

    // The match maker's view. Without a match maker the session's own link stands in: the
    // local id, the host id and the players it was given (see SetTransport).
    NET::INetMatchMaker* GetMatchMaker() const;
    OnlineManagerBase* GetManager() const { return m_pManager; }
    bool IsHost() const;
    int32_t GetMatchMakerState() const;
    uint32_t GetNetTime() const;
    void GetNetPlayers(std::vector<NET::CGS_NetPlayer*>& out) const;
    uint32_t GetPlayerCount() const;
    // The id of the match maker's player at that place of the list (join order); 0 past it.
    uint64_t GetNetPlayerIdAt(uint32_t index) const;
    NET::CGS_NetPlayer* FindNetPlayer(uint64_t id) const;
    NET::CGS_NetPlayer* GetLocalPlayer() const;
    uint64_t GetLocalPlayerId() const;
    static bool IsSpectator(const NET::CGS_NetPlayer* player);
    bool IsLocalNetSpectator() const { return IsSpectator(GetLocalPlayer()); }

    // The player list.
    PlayerData* FindPlayer(uint64_t id) { return m_Players.Find(id); }
    bool HasPlayer(uint64_t id) const { return m_Players.Find(id) != nullptr; }
    PlayerData* GetLocalPlayerRecord() { return FindPlayer(GetLocalPlayerId()); }
    int32_t GetPlayerStatus(uint64_t id) const;
    // The status the lobby lists and the session's callbacks ask for: 1 (not ready) for a
    // player without a record.
    int32_t GetEntryState(uint64_t id) const { return GetPlayerStatus(id); }
    // Whether the local player is one of the match's players (the match maker's, or the
    // link's own player without one).
    bool IsLocalPlayerListed() const;
    // The local player is listed, has a record and its status is 4 (spectator) / 2 (ready).
    bool IsEntryState4() const { return IsLocalEntryState(kStatusSpectator); }
    bool IsEntryState2() const { return IsLocalEntryState(kStatusReady); }
    TPlayerDataContainer& GetPlayers() { return m_Players; }

    // One player of the match as the online race takes him.
    struct RaceEntrant {
        uint64_t id = 0;
        // The ninth byte of his race key (0 for a player).
        uint8_t kind = 0;
        bool local = false;
        // Watches the race only: no part in it.
        bool spectator = false;
        // The byte his player record adds (0: none).
        uint8_t extra = 0;
        // His game data in the game's session (not owned; null without).
        const void* gameData = nullptr;
    };
    // The match's players in the order the race numbers its participants, the same on every
    // machine (the host's final table travels in that order): here the player list and the
    // players met (this machine's included) by id; spectators (a spectating net player, or
    // the status 4) flagged.
    virtual void GetRaceEntrants(std::vector<RaceEntrant>& out) const;

    void SetLocalStatus(int32_t status);
    void SetReady(bool ready) { SetLocalStatus(ready ? kStatusReady : kStatusNotReady); }
    // The host's race is over: while the match maker is in game the local player's status
    // becomes "race over" (told to all) and the match maker ends the match. Never fails.
    OnlineErrorPair ReportMatchEnd();
    // A session message on the session channel.
    bool SendToAll(NET::BitStream& stream);
    bool SendTo(NET::CGS_NetPlayer* player, NET::BitStream& stream);
    // To the player of that id; nothing is sent to an id the match maker does not know.
    bool SendToPlayerId(uint64_t id, NET::BitStream& stream);
    // Observers hear the event with the value itself as the argument.
    void NotifyValue(int32_t event, int32_t value) { Notify(event, uintptr_t(uint32_t(value))); }

    // Process-wide: the seconds the going-to-the-race and back-to-the-lobby kick rounds
    // wait, set from the online configuration by the game's session.
    static void SetSyncKickTimeouts(int32_t goToRace, int32_t goToLobby);
    static int32_t GetGoToRaceTimeout() { return s_iGoToRaceTimeout; }
    static int32_t GetGoToLobbyTimeout() { return s_iGoToLobbyTimeout; }

    // The session's tasks by kind.
    SyncKickTask* StartSyncKick(int32_t key, int32_t timeoutSeconds, bool skipSpectators);
    // The going-to-the-race round, unless one runs.
    SyncKickTask* StartLobbySyncKick();
    void ConfirmSyncKick(int32_t key);
    // Host: a new vote under its key (the menus then give the options and announce it);
    // none for a key that is no vote's.
    VotingTask* StartVote(int32_t voteKey);
    VotingTask* GetCurrentVote() const;
    int32_t GetCurrentVoteKey() const { return m_iCurrentVote; }
    // The voting manager's announcement makes the vote of that key the current one.
    void SetCurrentVoteKey(int32_t voteKey) { m_iCurrentVote = voteKey; }
    uint32_t GetCurrentVoteTotal() const;
    uint32_t GetCurrentVoteSecondsLeft() const;
    uint8_t GetWinningOption() const;
    void ExcludeVoter(uint64_t id);
    void IncludeVoter(uint64_t id);
    RematchTask* StartRematch(const std::vector<uint64_t>& playerIds, uint32_t firstSeconds);

    // The chat and match log.
    SessionChatLog& GetChatLog() { return m_ChatLog; }
    // A match-log line from a text of the dictionaries with the player's name as "player"
    // and the parameter as "param1"; nothing without a text manager or for an unknown player.
    void AddLogLine(const char* textId, uint64_t playerId, int32_t parameter);
    void AddPlayerLogLine(const char* textId, const NET::CGS_NetPlayer* player);
    void AddPlayerLogLineById(const char* textId, uint64_t playerId);
    // A race event worth a log line, to every player (message 88).
    void SendLogEvent(uint8_t kind, uint8_t value, uint64_t playerId);
    // The listener the online race's preparation attaches to the race (not owned; none
    // until the game's session gives one).
    void SetRaceCollisionListener(IRaceCollisionListener* listener) { m_pRaceCollisionListener = listener; }
    IRaceCollisionListener* GetRaceCollisionListener() const { return m_pRaceCollisionListener; }

    // The race's link. The transport the race's messages travel on directly (not owned;
    // none: through the match maker) and this machine's player id on it.
    void SetTransport(NET::UGNetworkManager* transport, uint64_t localId);
    // A player of the match met over the transport: his record and his sender identity.
    void AddPlayer(uint64_t id);
    // Observers hear kEventPlayerLeft with the id; false when the id was not a player.
    bool RemovePlayer(uint64_t id);
    uint64_t GetHostPlayerId() const;
    void SetHostId(uint64_t id) { m_uiHostId = id; }
    // Without a match maker: the local clock moved by the offset the host's clock gave.
    void SetClockOffset(int64_t offsetMs) { m_iClockOffsetMs = offsetMs; }
    // A race message (id byte first) to every other player / to one player of the match,
    // on the channel of its mode. False when nothing could carry it.
    bool SendToAll(NET::BitStream& stream, int mode);
    bool SendToPeer(NET::BitStream& stream, uint64_t id, int mode);
    // What the transport received: to the dispatcher with its sender, from another player
    // of the match only.
    void OnDataReceived(uint64_t sender, uint32_t channel, NET::BitStream* stream);
    ZUN::GRetFunctorBase<void, uint64_t, uint32_t, NET::BitStream*>* GetDataCallback() { return &m_fData; }
    // Messages dropped because their sender is no other player of the match.
    uint32_t GetDroppedCount() const { return m_uiDropped; }
    // The sender a player's messages carry; none for a stranger.
    NET::CNetPlayerBase* FindSender(uint64_t id) const;
    void NotifyLocalLoaded() { Notify(kEventLocalLoaded, 0); }

    // The lobby countdown.
    void StartLobbyTimer(uint32_t deadline);
    void RestartLobbyTimer() { StartLobbyTimer(0); }
    void ResetLobbyTimer();
    void SetLobbyTimerEnabled(bool enabled) { m_bLobbyTimerEnabled = enabled; }
    bool IsLobbyTimerEnabled() const { return m_bLobbyTimerEnabled; }
    void UpdateLobbyTimer(uint32_t netTime);
    uint32_t GetLobbyTimeLeft() const;
    uint32_t GetLobbyDeadline() const { return m_uiLobbyDeadline; }
    bool IsLobbyTimerChanged() const { return m_bLobbyTimerChanged; }
    void ClearLobbyTimerChanged() { m_bLobbyTimerChanged = false; }
    bool IsLobbyTimerShown() const;
    bool IsInMatchPhase() const;
    // The race is being started: the match maker arbitrates or starts it, or the local
    // player is on his way to the race.
    bool IsMatchRunning() const;
    // The host has confirmed his own stage choice (the lobby's host-choice policy); cleared
    // when the lobby starts again after a race.
    void SetHostChoiceConfirmed(bool confirmed) { m_bHostChoiceConfirmed = confirmed; }
    bool IsHostChoiceConfirmed() const { return m_bHostChoiceConfirmed; }
    // The state the menu pages give the session: 2 while the car set-up page is up, which
    // runs the session's frame step at once so that the countdown the page shows is current.
    static constexpr int32_t kMenuStateCarSetup = 2;
    void SetMenuState(int32_t state);
    int32_t GetMenuState() const { return m_iMenuState; }

    // The session's own error pair, which the manager shows when it holds none itself.
    const OnlineErrorPair& GetErrorPair() const { return m_oErrorPair; }
    void SetErrorPair(int32_t code, int32_t subcode) { m_oErrorPair = {code, subcode}; }
    void ClearErrorPair() { m_oErrorPair.Clear(); }
    // The manager tells the session of a failed session (42) or an abandoned match (43);
    // the game's session then leaves the match its own way.
    virtual void OnManagerError(int32_t code, int32_t subcode) { m_oToldError = {code, subcode}; }
    // The game's manager hands over 42, 46 and, with a session, 43 before its own policy.
    virtual void OnManagerFailure(int32_t, int32_t) {}
    const OnlineErrorPair& GetToldError() const { return m_oToldError; }
    // The match is over for this machine: observers hear event 3, then the closing hook.
    static constexpr int32_t kEventSessionClosed = 3;
    void Close()
    {
        Notify(kEventSessionClosed, 0);
        OnSessionClosed();
    }
    int32_t GetPhase() const { return m_iPhase; }
    bool IsMatchInProgress() const { return m_MatchData.IsInProgress(); }
    // The match description the players share.
    const MatchData& GetMatchData() const { return m_MatchData; }
    MatchData& GetMatchData() { return m_MatchData; }
    // Takes a copy of the description (none: the defaults, with the match creation values of
    // "CreateMatchData" over them), then starts the player list again from the local player.
    void SetMatchData(const MatchData* match);
    // Host only: the description's parameter of that name takes the value (same kind only,
    // see MatchData::SetParameter) and is published with the match (ReportMatchAttribute);
    // with `notify` every player is sent the description and the observers hear
    // kEventMatchDataChanged. False, and nothing changed or sent, on a client or for a
    // parameter the value does not fit.
    bool SetMatchAttribute(std::string_view name, const ZUN::GVariant& value, bool notify);
    // Hands the match maker the parameter as a session property: "track" as "mapname" with
    // the stage's key (nothing for an empty key); a parameter marked "custom" under the key
    // the online service reports it by, with its integer value (32 or 64 bits as held); any
    // other parameter, or a value that is no integer, is not published.
    void ReportMatchAttribute(std::string_view name);
    // The local record takes the record's choice ids and is sent to every player (66). False
    // without a local record.
    bool UpdateLocalPlayerData(const PlayerData& record);

    // The frame step: the host's work, the lobby countdown, the host's return to the lobby.
    virtual void Update(float frameTime);
    // The match maker's callbacks, forwarded by the manager.
    virtual void OnNetPlayerJoined(NET::CGS_NetPlayer* player);
    virtual void OnNetPlayerLeft(NET::CGS_NetPlayer* player);
    virtual void OnMatchMakerStateChanged(int32_t state, int32_t previous);
    virtual void OnMatchMakerError(int32_t code, int32_t argument);
    // The host's welcome block for a joining player, after the match maker's reply id.
    virtual void WriteJoinInfo(NET::CGS_NetPlayer* joiner, NET::BitStream& stream);
    // The joiner reads it back (the match maker's reply id first); false when it is missing,
    // empty or does not read whole (what was read before the fault stays).
    bool ReadJoinInfo(NET::BitStream& stream);
    // On reaching the lobby after creating or joining; false for a client without welcome.
    bool EnterLobby();

    void StartMatch();
    void MarkLocalPlayerStarting();
    void EnterRacePhase();
    void LeaveSession();
    bool AllPlayersReady() const;
    bool AreAllBackInLobby() const;
    uint32_t GetRacePlayerCount() const { return m_uiRacePlayerCount; }
    const std::set<uint64_t>& GetRosterSet() const { return m_aRoster; }

    // 0 (worst) to 4 (best) from the player's latency; 0 for the local player.
    int32_t GetConnectionLevel(uint64_t id) const;
    // 0 none, 1 silent, 2 talking, 3 muted here, 6 not heard by a spectator, 7 disabled.
    int32_t GetVoiceState(uint64_t id) const;

    // The session's tasks, by key: a task added under the key of another is the one kept
    // (the other is deleted); adding the same task again changes nothing.
    void AddTask(OnlineTask* task);
    OnlineTask* FindTask(int32_t key) const;
    bool RemoveTask(int32_t key);
    size_t GetTaskCount() const { return m_aTasks.size(); }
    // Once a session frame: each task steps, in key order; a finished or failed one goes.
    void UpdateTasks();

    // Message receivers.
    void OnLobbyTimerMessage(const MsgLobbyTimer* message);
    void OnPlayerStatusMessage(const MsgPlayerStatusChanged* message);
    void OnPlayerRecordMessage(NET::BitStream& stream, uint64_t sender);
    void OnRosterEntryMessage(NET::BitStream& stream, uint64_t sender);
    void OnMatchDataMessage(NET::BitStream& stream, uint64_t sender);
    // From the host only: the race is over, everyone is back in the lobby.
    void OnBackToLobbyMessage(NET::BitStream& stream, uint64_t sender);
    void OnGameInitEndMessage(const MsgGameInitEnd* message, uint64_t sender);
    // From the host only.
    void OnNotEnoughPlayersMessage(NET::BitStream& stream, uint64_t sender);
    void OnSyncKickMessage(const MsgSyncKick* message, uint64_t sender);
    void OnVotingAnnounceMessage(MsgVotingAnnounce* message, uint64_t sender);
    void OnVotingStartMessage(MsgVotingStart* message, uint64_t sender);
    void OnVotingCastMessage(MsgVotingCast* message, uint64_t sender);
    void OnVotingResultsMessage(MsgVotingResults* message, uint64_t sender);
    void OnVotingAnnounceSpectatorMessage(MsgVotingAnnounceSpectator* message, uint64_t sender);
    void OnChatMessage(MsgChat* message, uint64_t sender);

private:
    bool IsLocalEntryState(int32_t status) const;
    // The sender is the match's host as the match maker knows it.
    bool IsFromHost(uint64_t sender) const;
    // Back to the lobby after a race (the host's decision, here or from its message).
    void ReturnToLobby();

protected:
    // The game's session fills these in.
    virtual void AddPlayerRecord(NET::CGS_NetPlayer* player);
    virtual void OnLobbyHosted() {}
    virtual void HostUpdate(uint32_t /*netTime*/) {}
    virtual void OnPlayerLeft(NET::CGS_NetPlayer*) {}
    virtual void OnPlayerJoined(NET::CGS_NetPlayer*) {}
    virtual void ClearRaceInfo() {}
    virtual bool IsShortOfPlayers() { return false; }
    virtual void OnLobbyEntered() {}
    virtual void OnReturnedToLobby() {}
    virtual void OnLobbyRestarted() {}
    virtual void OnMatchStarting() {}
    virtual void OnMatchStarted() {}
    virtual void OnRaceRunning() {}
    virtual void OnMatchClosing() {}
    virtual void OnSessionClosed() {}
    virtual void OnRosterComplete() {}
    virtual void OnOwnRosterEntryEchoed() {}
    // The match is closing under a race that still runs here (the host is gone).
    virtual void OnRaceClosingNotice() {}
    // A vote the host announced to this machine as a player / as a spectator joining late,
    // and its result, each after the session's vote task has taken the message.
    virtual void OnVoteAnnounced() {}
    virtual void OnSpectatorVoteAnnounced() {}
    virtual void OnVoteResults() {}
    virtual void OnGameInitEnd();
    // The match description changed: read from the host (its welcome block, message 68) or
    // one of its parameters set here by the host.
    virtual void OnMatchDataChanged() {}
    // A record's choice ids are its player's own: received (his record, the host's welcome
    // block, a roster entry) or, for the local record, given by UpdateLocalPlayerData.
    virtual void OnPlayerChoiceTaken(uint64_t /*id*/) {}
    // The match description (message 68 and the welcome block); false when what was sent
    // does not read as a description of this shape (the description is then unchanged).
    virtual void WriteMatchData(NET::BitStream& stream) const { m_MatchData.Write(stream); }
    virtual bool ReadMatchData(NET::BitStream& stream) { return m_MatchData.Read(stream); }
    // The joiner's game data at the end of the welcome block.
    virtual void WritePlayerGameData(NET::CGS_NetPlayer*, NET::BitStream&) {}
    virtual void ReadPlayerGameData(NET::BitStream&) {}

    // One race message to one player: over the transport, else through the match maker.
    virtual bool Deliver(NET::BitStream& stream, uint64_t to, int mode);
    void GetPlayerIds(std::vector<uint64_t>& out) const;

    void SendRecord(uint8_t id, const PlayerData& record, NET::CGS_NetPlayer* to);
    void SendMatchDataToAll();
    void NotifyPlayer(int32_t event, uint64_t id);
    void CheckRoster();
    void HandlePlayerRecord(NET::BitStream& stream);
    void ShortageCheck();
    // A log line of the text with the player's name and, when given, the parameter.
    void AddFormattedLogLine(const char* textId, const NET::CGS_NetPlayer* player, const int32_t* parameter);

    std::set<uint64_t> m_aRoster;
    uint32_t m_uiRacePlayerCount = 0;
    OnlineManagerBase* m_pManager;
    uint32_t m_uiLobbyTimeLeft = 0;
    uint32_t m_uiLobbyDeadline = 0;
    bool m_bLobbyTimerChanged = false;
    bool m_bShortageReportable = true;
    bool m_bLobbyTimerEnabled = false;
    bool m_bHostChoiceConfirmed = false;
    int32_t m_iMenuState = 0;
    // Its in-progress flag is set while a race of the match is under way.
    MatchData m_MatchData;
    int32_t m_iPhase = kPhaseLobby;
    TPlayerDataContainer m_Players;
    std::map<int32_t, std::unique_ptr<OnlineTask>> m_aTasks;
    int32_t m_iCurrentVote = 0;
    SessionChatLog m_ChatLog;
    OnlineErrorPair m_oErrorPair;
    OnlineErrorPair m_oToldError;
    mutable std::vector<NET::CGS_NetPlayer*> m_aPlayerScratch;
    // The players' list a single look-up walks (a player by id, the local player).
    mutable std::vector<NET::CGS_NetPlayer*> m_aLookupScratch;

    // The race's link.
    NET::UGNetworkManager* m_pTransport = nullptr;
    uint64_t m_uiLinkLocalId = 0;
    uint64_t m_uiHostId = 0;
    IRaceCollisionListener* m_pRaceCollisionListener = nullptr;
    int64_t m_iClockOffsetMs = 0;
    uint32_t m_uiDropped = 0;
    std::map<uint64_t, std::unique_ptr<NET::CNetPlayerBase>> m_aLinkPlayers;
    ZUN::GRetFunctorC<OnlineSessionBase, void, uint64_t, uint32_t, NET::BitStream*> m_fData{
        this, &OnlineSessionBase::OnDataReceived};

    static uint32_t s_uiLobbyDuration;
    static int32_t s_iGoToRaceTimeout;
    static int32_t s_iGoToLobbyTimeout;
    static int32_t s_aConnectionThresholds[kConnectionThresholdCount];
};

} // namespace ONLINE
