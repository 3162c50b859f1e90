// The match maker: the one object through which the online game makes, finds, joins,
// starts, ends and leaves a match, and through which the match's machines exchange their
// messages. It owns the peer, the client list, the operations and the network clock; it
// runs on the main thread, and every outcome reaches its listener as a state change or a
// failure code.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/match/MatchClientList.h"
#include "libs/network/match/NetVoiceLink.h"
#include "libs/network/mesh/PeerOwner.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/NetworkEvent.h"

namespace NET {

class CGS_NetClient;
class CGS_Session;
class CNetProperty;
class NetSessionOperation;
class Peer;
class INATAddressResolver;

enum MatchMakerState : int32_t {
    kStateIdle = 0,
    kStateSearching = 1,
    kStateCreating = 2,
    kStateJoining = 3,
    kStateQuickJoining = 4,
    kStateInLobby = 5,
    kStateInLobbySpectating = 6,
    kStateArbitrating = 7,
    kStateArbitrated = 8,
    kStateStarting = 9,
    kStateInGame = 10,
    kStateEnding = 11,
    kStateEnded = 12,
    kStateLeaving = 13,
    kStateFailed = 14,
};

// Failure codes reported to the listener.
enum MatchFailure : int32_t {
    kFailSearchNotStarted = 0x8000000,
    kFailHostLost = 0x8100000,
    kFailLeaveWithoutJoin = 0x8100002,
    kFailService = 0x8100003,
    kFailTransport = 0x8100005,
    kFailSearch = 0x8100006,
    kFailJoin = 0x8200000,
    kFailQuickJoin = 0x8200001,
    kFailArbitration = 0x8200002,
    kFailKicked = 0x8200003,
};

// The match maker's channels.
enum MatchChannel : uint32_t {
    kChannelVoice = 0,
    kChannelMatch = 1,
    kChannelClock = 2,
    kChannelSpare = 3,
    kChannelSession = 4,
};

struct MatchSlotCounters {
    uint8_t m_uiOverflowAllowed = 0;
    int32_t m_iPublicSlots = 0;
    int32_t m_iPrivateSlots = 0;
    uint32_t m_uiUsedPublic = 0;
    uint32_t m_uiUsedPrivate = 0;
};

// Messages a peer sent that the match maker refused, by reason; for tests and diagnostics.
struct MatchMessageCounters {
    uint32_t m_uiTooShort = 0;       // shorter than its layout
    uint32_t m_uiWrongSender = 0;    // from a machine that may not send it
    uint32_t m_uiUnknownSender = 0;  // from a machine that is not a connected member
};

class NetMatchMakerBase : public INetMatchMaker, public IPeerAcceptance, public IPeerNegotiationPermission {
public:
    class NetTimeTask;
    class GameTask;
    class StartTask;
    class SearchTask;
    class CreateTask;
    class EndTask;
    class LeaveTask;
    class JoinTask;
    class QuickJoinTask;

    static constexpr uint32_t kClientCapacity = 16;
    static constexpr uint16_t kProtocolPort = 33766;
    static constexpr size_t kMaxBannedIds = 50;
    static constexpr uint64_t kNullKeyReplacement = 666;

    NetMatchMakerBase();
    ~NetMatchMakerBase() override;

    // INetMatchMaker
    void SetMatchKeyText(const std::u16string& text) override;
    void SetMatchKey(uint64_t key) override { m_uiMatchKey = key ? key : kNullKeyReplacement; }
    int32_t Initialise(CNetMatchMakingCallback* listener, int32_t value, uint32_t protocol) override;
    void Shutdown() override;
    void RequestLeave() override { m_bLeaveRequested = true; }
    bool SendToPlayer(CGS_NetPlayer* player, BitStream& stream, uint32_t channel, uint32_t option1,
                      uint32_t option2) override;
    bool SendToAll(BitStream& stream, uint32_t channel, uint32_t option1, uint32_t option2) override;
    void CreateSession(CGS_NetSessionCreateFormat* format) override;
    void SearchSessions(CGS_NetSessionQueryFormat* query, int32_t maxResults, CNetSearchCompleteCallback* callback,
                        HostOrder order) override;
    void JoinSession(CGS_NetHost* host) override;
    void JoinSessionByReference(const SessionReference& reference) override;
    void QuickJoin(CGS_NetSessionQueryFormat* query, HostOrder order) override;
    void CancelQuickJoin() override;
    void CancelSearch() override;
    void LeaveSession() override;
    void StartGame() override;
    void EndGame() override { BeginEnd(); }
    void SetJoinable(bool joinable) override;
    void Update(float dt) override;
    int32_t GetNetTime() override;
    int32_t GetLocalTime() override;
    void RestartClockSync() override;
    bool IsClockSynchronised() override;
    bool IsHost() const override { return m_bIsHost; }
    bool IsSearching() const override;
    int32_t GetState() const override { return m_iState; }
    void GetPlayers(std::vector<CGS_NetPlayer*>& out) override;
    void KickPlayer(uint64_t id, int32_t reason) override;
    void SetPeerOpen(uint32_t featureMask) override;
    void ClearMatchKey() override { m_uiMatchKey = 0; }

    // IPeerAcceptance: the host's acceptance of a connecting machine.
    bool AcceptConnection(uint64_t peerId, EConnectionResult result, BitStream* request, BitStream** extra) override;
    // IPeerNegotiationPermission
    bool MayNegotiate(uint64_t peerId) override { return IsKnownClient(peerId); }

    // The local profile: its nick, index and 64-bit id; 0 accepted, -1 refused (another
    // profile set, or an id of 0).
    int32_t SetLocalProfile(const std::string& nick, uint64_t profileId);
    void ClearLocalProfile();
    bool HasLocalProfile() const { return m_uiProfileId != 0; }

    // Slots the derived match makers fill.
    virtual void StartArbitration() {}
    virtual void ClearMatch();
    virtual void UpdateOperations(float dt);
    virtual int32_t StartHosting();
    virtual void ReportFatal(int32_t code, int32_t subcode);
    virtual void HandleMessage(uint64_t senderId, const uint8_t* message, uint32_t length);
    virtual bool IsBanned(uint64_t id) const { return m_aBannedIds.count(id) != 0; }
    virtual void ApplyLocalProfile() {}
    virtual void SendKick(CGS_NetClient* client, int32_t reason);
    virtual void CreateExtraOperations() {}
    virtual void DeleteExtraOperations() {}
    virtual bool UsesArbitration() { return false; }
    // Whether the local profile may start a race without arbitration.
    virtual bool MayStartWithoutArbitration() { return true; }

    void SetState(int32_t state);
    void SetStateSilently(int32_t state);
    void ReportFailure(int32_t code, int32_t subcode);
    // The operation of this class that the frame step ticks in the current state: none in
    // the lobby, the race (the clock and the game step fail nothing) and the failed state.
    NetSessionOperation* OperationOfState() const;
    // Whether the session's lost line waits a frame step for the failure of the operation
    // that was using it (held in its failing step).
    bool LeavesLostLineToOperation() const;
    bool SendToId(uint64_t id, BitStream& stream, uint32_t channel, uint32_t option1, uint32_t option2);
    // A fixed message to one machine.
    bool SendBytes(uint64_t id, const uint8_t* bytes, size_t length, uint32_t channel, uint32_t option1,
                   uint32_t option2);
    void ProceedToStart();
    void BeginEnd();
    void ResetAfterMatch();
    void StopPeer();
    void ClearSpectators() override;

    // The smoothed round trip to a client's machine in milliseconds; 0 for the local client,
    // a null one or without a connection to it.
    float RoundTripTo(const CGS_NetClient* client) const;

    // Client list management.
    void AddLocalClient();
    void AddRemoteClient(CGS_NetClient* client, bool isHostEntry);
    void CompleteJoin(CGS_NetClient* client);
    void RemoveClient(CGS_NetClient* client);

    CGS_Session* GetSession() const { return m_pSession; }
    CGS_NetClient* GetHostClient() const { return m_pHostClient; }
    CGS_NetClient& GetLocalClient() { return m_pClients->GetLocal(); }
    CGS_NetClient* FindClient(uint64_t id) const { return m_pClients ? m_pClients->Find(id) : nullptr; }
    CGS_NetPlayer* FindPlayer(uint64_t id) const;
    CGS_NetPlayer* GetLocalPlayer();
    CGS_NetPlayer* GetHostPlayer() const;
    bool IsKnownClient(uint64_t id) const { return FindClient(id) != nullptr; }
    bool IsLocalSpectator() { return GetLocalClient().IsSpectator(); }
    MatchClientList& GetClientList() { return *m_pClients; }
    int32_t GetPlayerCount() const { return m_pClients ? int32_t(m_pClients->Connected().size()) : 0; }
    // Connected clients that race (not spectators).
    int32_t GetRacingPlayerCount() const;
    // Latencies (milliseconds of route cost, refreshed every frame in a match); 0 without
    // the host or the player.
    int32_t GetHostLatency() const;
    int32_t GetLatencyById(uint64_t id) const { return GetLatency(FindPlayer(id)); }
    int32_t GetLatency(const CGS_NetPlayer* player) const;
    // Bytes this frame may send: the upload budget for dt, less what waiting voice takes
    // of it (at most the reserved share).
    int32_t GetSendBudget(float dt) const;
    // What the race's vehicle states may send in a frame of dt seconds: the send budget; -1
    // when no network stands behind the match maker (nothing gives an allowance then).
    int32_t GetSendAllowance(float dt) const;
    // The smoothed round trip to the host in milliseconds, from the statistics of the
    // connection to it; 0 on the host itself, without a host or without a connection to it.
    float GetHostPing() const;
    // The smoothed round trip to a player's machine in whole milliseconds, from the
    // statistics of the connection to it; 0 for the local or an unknown player and without
    // a connection (a client reaches the other clients only through the host).
    uint32_t GetPlayerPing(uint64_t id) const override;
    // Publishes a session property with the hosted match, in states 5 to 12 only.
    void SetSessionProperty(const CNetProperty& property) override;
    // The voice chat's talk options (A: push to talk, B: the talk key held).
    void SetVoiceFlagA(bool on) { m_pVoice->SetPushToTalk(on); }
    void SetVoiceFlagB(bool on) { m_pVoice->SetTalkKeyPressed(on); }
    bool GetVoiceFlagA() const { return m_pVoice->GetPushToTalk(); }
    bool GetVoiceFlagB() const { return m_pVoice->GetTalkKeyPressed(); }
    // Tells the voice chat a known player's new mute flag; an unknown id changes nothing.
    void SetPlayerMuted(bool muted, uint64_t id);
    // The voice chat (not owned; null: the built-in link without voice). The talk options
    // pass to the new link.
    void SetVoice(NetVoiceLink* voice);
    NetVoiceLink& GetVoice() const { return *m_pVoice; }
    // Voice is carried once a voice chat is given; the talk key is option B.
    bool HasVoiceSupport() const override { return m_pVoice != &m_oNoVoice; }
    void SetTalkKeyHeld(bool held) override { SetVoiceFlagB(held); }
    Peer* GetPeer() const { return m_pPeer.get(); }
    uint64_t GetMatchKey() const { return m_uiMatchKey; }
    size_t GetBannedCount() const { return m_aBannedIds.size(); }
    const MatchSlotCounters& GetSlotCounters() const { return m_oSlots; }
    MatchSlotCounters& SlotCounters() { return m_oSlots; }
    const MatchMessageCounters& GetMessageCounters() const { return m_oCounters; }
    void CountShortMessage() { ++m_oCounters.m_uiTooShort; }
    BitStream& GetJoinData() { return m_oJoinData; }
    void ReleaseJoinData() { m_oJoinData.Rewind(); }
    int32_t GetPreviousState() const { return m_iPreviousState; }
    bool IsJoinable() const { return m_bJoinable; }
    CNetMatchMakingCallback* GetListener() const { return m_pListener; }
    int32_t GetJoinCounter() const { return m_iJoinCounter; }
    void SetHost(bool host) { m_bIsHost = host; }
    // The port StartHosting binds (0: any free port); kProtocolPort unless the process sets another.
    void SetHostingPort(uint16_t port) { m_uiHostingPort = port; }
    uint16_t GetHostingPort() const { return m_uiHostingPort; }
    // The address (host order) StartHosting binds: loopback unless the process names the
    // machine's own address, where the other machines reach it.
    void SetHostingBindIp(uint32_t ip) { m_uiHostingBindIp = ip; }

    NetTimeTask& GetClock() { return *m_pNetTime; }
    JoinTask& GetJoinTask() { return *m_pJoin; }
    LeaveTask& GetLeaveTask() { return *m_pLeave; }
    CreateTask& GetCreateTask() { return *m_pCreate; }
    QuickJoinTask& GetQuickJoinTask() { return *m_pQuickJoin; }
    SearchTask& GetSearchTask() { return *m_pSearch; }

    // Handling of one received message (peer event 3).
    void HandleIncoming(uint64_t senderId, uint32_t channel, BitStream& stream);

protected:
    // Peer events of one frame.
    void HandlePeerEvents();
    void HandleDisconnection(uint64_t id);
    // Sends the transport refused, acted on after the frame's events: a machine whose link
    // the refusal ended (or that had none left) is gone from the match at once.
    void ActOnRefusedSends();
    void HandleLeaveRequest();
    void OnReady(uint64_t senderId, const uint8_t* message, uint32_t length);
    void OnJoinDataReceived(uint64_t senderId);
    void OnClientRecord(BitStream& stream);
    void OnStart();
    void OnSpectatorUpdate(const uint8_t* message, uint32_t length);
    void AccountSlot(CGS_NetClient* client);
    void ReleaseSlot(CGS_NetClient* client);

    CNetMatchMakingCallback* m_pListener = nullptr;
    RawDatagramCallback* m_pRawDatagram = nullptr;
    uint64_t m_uiMatchKey = 0;
    CGS_Session* m_pSession = nullptr;
    std::string m_sProfileNick;
    uint64_t m_uiProfileId = 0;
    int32_t m_iState = kStateIdle;
    MatchSlotCounters m_oSlots;
    MatchMessageCounters m_oCounters;
    CGS_NetClient* m_pHostClient = nullptr;
    bool m_bIsHost = false;
    bool m_bJoinable = false;
    std::map<uint64_t, bool> m_aBannedIds;
    std::vector<ChannelDescriptor> m_aChannels;
    int32_t m_iPreviousState = 0;
    int32_t m_iJoinCounter = 0;
    int32_t m_iValue = 0;
    uint32_t m_uiProtocol = 0;
    uint16_t m_uiHostingPort = kProtocolPort;
    uint32_t m_uiHostingBindIp = 0x7F000001;

    std::unique_ptr<GameTask> m_pGame;
    std::unique_ptr<NetTimeTask> m_pNetTime;
    std::unique_ptr<StartTask> m_pStart;
    std::unique_ptr<SearchTask> m_pSearch;
    std::unique_ptr<CreateTask> m_pCreate;
    std::unique_ptr<EndTask> m_pEnd;
    std::unique_ptr<LeaveTask> m_pLeave;
    std::unique_ptr<JoinTask> m_pJoin;
    std::unique_ptr<QuickJoinTask> m_pQuickJoin;

    BitStream m_oReplyStream{1024};
    BitStream m_oJoinData{kJoinDataBytes};
    BitStream m_oSendStream{kJoinDataBytes};
    std::unique_ptr<MatchClientList> m_pClients;
    bool m_bLeaveRequested = false;
    std::unique_ptr<Peer> m_pPeer;
    std::unique_ptr<INATAddressResolver> m_pResolver;
    std::deque<NetworkEvent> m_aEvents;
    std::vector<uint64_t> m_aRefusedSends;
    NetVoiceLink m_oNoVoice;
    NetVoiceLink* m_pVoice = &m_oNoVoice;

private:
    static constexpr uint32_t kJoinDataBytes = 10240;
};

} // namespace NET
