// The match maker: initialisation, the frame step, the client list, the host's acceptance
// of joiners, and the handling of every message a peer sends.
#include "libs/network/match/NetMatchMakerBase.h"

#include "libs/network/messages/MessageDispatcher.h"

#include <algorithm>
#include <cstring>

#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/MatchMakerTasks.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/match/NetTimeTask.h"
#include "libs/network/mesh/INATAddressResolver.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace NET {

NetMatchMakerBase::NetMatchMakerBase() = default;

NetMatchMakerBase::~NetMatchMakerBase() { Shutdown(); }

void NetMatchMakerBase::SetMatchKeyText(const std::u16string& text) { SetMatchKey(MakeMatchKey(text)); }

// Returns 1 on success and -1 when the session object is not yet set or the peer refuses its
// channels. The operations are built last, after both checks, so a failed call builds none of
// them.
int32_t NetMatchMakerBase::Initialise(CNetMatchMakingCallback* listener, int32_t value, uint32_t protocol)
{
    m_pListener = listener;
    m_bIsHost = false;
    m_iState = kStateIdle;
    m_iPreviousState = 0;
    m_pHostClient = nullptr;
    m_iValue = value;
    m_uiProtocol = protocol;
    // Made before the session check, so SetLocalProfile has a client list to write to even when
    // this call then returns -1.
    m_pClients = std::make_unique<MatchClientList>(kClientCapacity);
    if (!m_pSession) return -1;
    SetStateSilently(kStateIdle);

    m_pPeer = std::make_unique<Peer>(true);
    m_aChannels = {{kChannelVoice, kChannelUnreliable, 1, kModeNormal, 1},
                   {kChannelMatch, kChannelOrdered, 1, kModeNeverDropped, 0},
                   {kChannelClock, kChannelUnreliable, 1, kModeNormal, 0},
                   {kChannelSpare, kChannelUnreliable, 0, kModeImmediate, 0},
                   {kChannelSession, kChannelOrdered, 1, kModeNeverDropped, 0}};
    const PeerOwner owner{this, m_pRawDatagram, this};
    if (!m_pPeer->Initialise(m_aChannels, protocol, owner, kChannelMatch, kChannelClock)) return -1;
    // The peer borrows the resolver by raw pointer; this object keeps ownership, which is why
    // Shutdown takes the pointer back before it destroys the network manager.
    if (m_pResolver) m_pPeer->SetNATAddressResolver(m_pResolver.get());

    m_pGame = std::make_unique<GameTask>(this);
    m_pNetTime = std::make_unique<NetTimeTask>(this);
    m_pStart = std::make_unique<StartTask>(this);
    m_pSearch = std::make_unique<SearchTask>(this);
    m_pCreate = std::make_unique<CreateTask>(this);
    m_pEnd = std::make_unique<EndTask>(this);
    m_pLeave = std::make_unique<LeaveTask>(this);
    m_pJoin = std::make_unique<JoinTask>(this);
    m_pQuickJoin = std::make_unique<QuickJoinTask>(this);
    CreateExtraOperations();
    return 1;
}

// Takes things down in dependency order: the tasks, which were built with a pointer to this
// object, go before the peer, and the client list goes last. The listener is dropped first, so the
// SetState and Report methods notify nobody from here on.
void NetMatchMakerBase::Shutdown()
{
    m_pListener = nullptr;
    m_bIsHost = false;
    m_pHostClient = nullptr;
    m_iState = kStateIdle;
    m_pNetTime.reset();
    m_pGame.reset();
    m_pStart.reset();
    m_pSearch.reset();
    m_pCreate.reset();
    m_pEnd.reset();
    m_pLeave.reset();
    m_pJoin.reset();
    m_pQuickJoin.reset();
    DeleteExtraOperations();
    if (m_pPeer) {
        m_pPeer->SetNATAddressResolver(nullptr);
        m_pPeer->DestroyNetworkManager();
        m_pPeer.reset();
    }
    // Must come before the client list is destroyed, because the voice chat holds records that
    // live in that list. m_pVoice needs no test, since SetVoice replaces null with m_oNoVoice.
    m_pVoice->ResetPlayers();
    m_pClients.reset();
}

// The first profile set stays until ClearLocalProfile. Setting the same id again returns 0 but
// leaves the stored nick as it was; another id returns -1. An id of 0 is refused because 0 marks
// "no profile" in m_uiProfileId.
int32_t NetMatchMakerBase::SetLocalProfile(const std::string& nick, uint64_t profileId)
{
    if (m_uiProfileId != 0) return m_uiProfileId == profileId ? 0 : -1;
    if (profileId == 0 || !m_pClients) return -1;
    m_uiProfileId = profileId;
    m_sProfileNick = nick;
    CGS_NetClient& local = m_pClients->GetLocal();
    local.SetLocalPlayer(nick, 0, profileId);
    // The profile id doubles as the client id, so it is the id under which this machine hosts, and
    // the one a kick message must carry to concern it.
    local.SetClientId(profileId);
    ApplyLocalProfile();
    return 0;
}

// Ends the match before the id is zeroed; with the id at 0, SetLocalProfile accepts another
// profile. The state goes back to idle without a call to the listener.
void NetMatchMakerBase::ClearLocalProfile()
{
    ResetAfterMatch();
    StopPeer();
    m_uiProfileId = 0;
    m_sProfileNick.clear();
    m_iState = kStateIdle;
}

// Returns false only for a refused send; without a peer nothing is sent and the result is still
// true. A refused id is queued for ActOnRefusedSends instead of being handled here, so a caller
// such as OnReady can send while walking the client list without a client being removed under it.
bool NetMatchMakerBase::SendToId(uint64_t id, BitStream& stream, uint32_t channel, uint32_t option1, uint32_t option2)
{
    stream.AlignForRead();
    if (!m_pPeer || m_pPeer->SendTo(id, stream, channel, option1, option2)) return true;
    m_aRefusedSends.push_back(id);
    return false;
}

// Builds the message in the shared m_oSendStream, so whatever a caller had prepared in that stream
// is overwritten.
bool NetMatchMakerBase::SendBytes(uint64_t id, const uint8_t* bytes, size_t length, uint32_t channel,
                                  uint32_t option1, uint32_t option2)
{
    m_oSendStream.Rewind();
    m_oSendStream.WriteBytes(bytes, int32_t(length));
    return SendToId(id, m_oSendStream, channel, option1, option2);
}

bool NetMatchMakerBase::SendToPlayer(CGS_NetPlayer* player, BitStream& stream, uint32_t channel, uint32_t option1,
                                     uint32_t option2)
{
    if (!player) return false;
    return SendToId(player->GetClientId(), stream, channel, option1, option2);
}

// The peer adds the ids it could not reach to the same queue SendToId uses, so both kinds of send
// are followed up in one place.
bool NetMatchMakerBase::SendToAll(BitStream& stream, uint32_t channel, uint32_t option1, uint32_t option2)
{
    stream.AlignForRead();
    return !m_pPeer || m_pPeer->SendToAllNodes(stream, channel, option1, option2, &m_aRefusedSends);
}

void NetMatchMakerBase::CreateSession(CGS_NetSessionCreateFormat* format)
{
    // Asked while leaving, the operation waits for the leave to end.
    if (m_iState != kStateIdle && m_iState != kStateLeaving) return;
    // The slot counters start from zero for the new match. The overflow flag lets AccountSlot move
    // a client to the other kind of slot when its own kind is used up; ClearMatch carries the flag
    // over.
    m_oSlots = MatchSlotCounters{};
    m_oSlots.m_uiOverflowAllowed = 1;
    m_bIsHost = true;
    m_pNetTime->Reset();
    m_pCreate->Init(format);
    m_pCreate->Start();
}

void NetMatchMakerBase::SearchSessions(CGS_NetSessionQueryFormat* query, int32_t maxResults,
                                       CNetSearchCompleteCallback* callback, HostOrder order)
{
    // Asked while leaving, the operation waits for the leave to end.
    if (m_iState != kStateIdle && m_iState != kStateLeaving) return;
    m_pSearch->Init(query, maxResults, callback, order);
    m_pSearch->Start();
}

bool NetMatchMakerBase::IsSearching() const { return m_pSearch && m_pSearch->IsRunning(); }

void NetMatchMakerBase::JoinSession(CGS_NetHost* host)
{
    // Asked while leaving, the operation waits for the leave to end.
    if (m_iState != kStateIdle && m_iState != kStateLeaving) return;
    m_pNetTime->Reset();
    m_pJoin->Init(host, false);
    m_pJoin->Start();
}

// Unlike CreateSession, SearchSessions and JoinSession, a call made while leaving is dropped, not
// held back.
void NetMatchMakerBase::JoinSessionByReference(const SessionReference&)
{
    if (m_iState != kStateIdle) return;
    m_pNetTime->Reset();
    // The reference is not kept, so the join has no target and fails cleanly.
    m_pJoin->InitByReference();
    m_pJoin->Start();
}

void NetMatchMakerBase::QuickJoin(CGS_NetSessionQueryFormat* query, HostOrder order)
{
    m_pNetTime->Reset();
    m_pQuickJoin->Init(query, order);
    m_pQuickJoin->Start();
}

void NetMatchMakerBase::CancelQuickJoin() { m_pQuickJoin->SetCancel(); }

void NetMatchMakerBase::CancelSearch() { m_pSearch->SetCancel(); }

// The match key and the bans are forgotten even when the call then returns early. In kStateFailed
// no leave operation is needed, because UpdateOperations resets the match itself.
void NetMatchMakerBase::LeaveSession()
{
    m_uiMatchKey = 0;
    m_aBannedIds.clear();
    if (m_iState == kStateLeaving || m_iState == kStateFailed) return;
    m_pVoice->ResetPlayers();
    // The leave is given the state the match was in, read before Start. Callers such as
    // HandleDisconnection set a settled state first for this reason.
    m_pLeave->Init(m_iState);
    m_pLeave->Start();
}

void NetMatchMakerBase::StartGame()
{
    if (UsesArbitration())
        StartArbitration();
    else
        ProceedToStart();
}

// Takes effect for the host from the lobby to the end of the match and is ignored otherwise.
// AcceptConnection answers kJoinNotJoinable while the flag is false, and ClearMatch sets it back
// to false.
void NetMatchMakerBase::SetJoinable(bool joinable)
{
    if (!m_bIsHost || m_iState < kStateInLobby || m_iState > kStateEnded) return;
    m_bJoinable = joinable;
}

int32_t NetMatchMakerBase::GetNetTime() { return m_pNetTime ? int32_t(m_pNetTime->GetNetTime()) : 0; }

int32_t NetMatchMakerBase::GetLocalTime() { return m_pNetTime ? int32_t(m_pNetTime->GetLocalTime()) : 0; }

void NetMatchMakerBase::RestartClockSync()
{
    if (m_pNetTime) m_pNetTime->RestartClockSync();
}

bool NetMatchMakerBase::IsClockSynchronised() { return m_pNetTime && m_pNetTime->IsSynchronised(); }

// Lists the first player of connected clients; joiners still pending, and clients without a
// player, are left out.
void NetMatchMakerBase::GetPlayers(std::vector<CGS_NetPlayer*>& out)
{
    out.clear();
    if (!m_pClients) return;
    for (CGS_NetClient* c : m_pClients->Connected())
        if (CGS_NetPlayer* p = c->GetPlayer(0)) out.push_back(p);
}

CGS_NetPlayer* NetMatchMakerBase::FindPlayer(uint64_t id) const
{
    CGS_NetClient* c = FindClient(id);
    return c ? c->GetPlayer(0) : nullptr;
}

CGS_NetPlayer* NetMatchMakerBase::GetLocalPlayer() { return m_pClients ? m_pClients->GetLocal().GetPlayer(0) : nullptr; }

CGS_NetPlayer* NetMatchMakerBase::GetHostPlayer() const { return m_pHostClient ? m_pHostClient->GetPlayer(0) : nullptr; }

// Sends the kick but does not remove the client: the record stays until the link closes or another
// path calls RemoveClient. Reason 2 also bans the player from joining again until LeaveSession
// clears the list.
void NetMatchMakerBase::KickPlayer(uint64_t id, int32_t reason)
{
    if (!m_bIsHost) return;
    CGS_NetClient* c = FindClient(id);
    if (!c || c->IsLocal()) return;
    SendKick(c, reason);
    if (reason != 2) return;
    const CGS_NetPlayer* p = c->GetPlayer(0);
    // The ban is keyed by the player's id because AcceptConnection checks that id, not the
    // client's; the client id stands in when the record has no player.
    const uint64_t playerId = p ? p->GetId() : id;
    // Keeps the list within kMaxBannedIds. The entry given up is the first in the container's
    // order, which need not be the oldest ban, and banning someone already listed pushes nobody
    // out.
    if (!m_aBannedIds.count(playerId) && m_aBannedIds.size() >= kMaxBannedIds) m_aBannedIds.erase(m_aBannedIds.begin());
    m_aBannedIds[playerId] = true;
}

void NetMatchMakerBase::SendKick(CGS_NetClient* client, int32_t reason)
{
    KickMessage kick{client->GetClientId(), reason};
    uint8_t bytes[KickMessage::kSize];
    kick.Write(bytes);
    SendBytes(client->GetClientId(), bytes, sizeof bytes, kChannelMatch, 4, 4);
}

void NetMatchMakerBase::SetPeerOpen(uint32_t featureMask)
{
    if (m_pPeer) m_pPeer->SetRequiredFeatureMask(featureMask);
}

// Changes the state without telling the listener. The state being left is remembered only on a
// move to kStateFailed: a failure in kStateInGame leaves kStateInGame in m_iPreviousState.
void NetMatchMakerBase::SetStateSilently(int32_t state)
{
    if (state == kStateFailed) m_iPreviousState = m_iState;
    m_iState = state;
}

void NetMatchMakerBase::SetState(int32_t state)
{
    SetStateSilently(state);
    if (m_pListener) m_pListener->OnStateChanged(state);
}

// Ends the match without a leave operation: the state becomes failed, and the next
// UpdateOperations clears everything and returns to idle. Once failed, later reports are dropped
// so the listener keeps the first cause, except service error 14, which still gets through.
void NetMatchMakerBase::ReportFailure(int32_t code, int32_t subcode)
{
    if (m_iState == kStateFailed && !(code == kFailService && subcode == 14)) return;
    SetStateSilently(kStateFailed);
    if (m_pListener) m_pListener->OnFailure(code, subcode);
}

// Ends the match through the leave operation, in contrast to ReportFailure. The listener hears the
// cause before the leave begins, and hears it even when LeaveSession then does nothing because a
// leave is already running.
void NetMatchMakerBase::ReportFatal(int32_t code, int32_t subcode)
{
    if (m_pListener) m_pListener->OnFatalError(code, subcode);
    LeaveSession();
}

// The gate before the start operation: a match that needs arbitration starts only from
// kStateArbitrated, and a call in another state has no effect.
void NetMatchMakerBase::ProceedToStart()
{
    if (MayStartWithoutArbitration() || m_iState == kStateArbitrated) m_pStart->Start();
}

void NetMatchMakerBase::BeginEnd()
{
    if (m_iState == kStateInGame) m_pEnd->Start();
}

// Returns the maker to an idle, empty match but keeps the peer, the session object and the
// operations for the next one. The state changes silently, so a caller that wants the listener to
// know must call SetState itself, as UpdateOperations does after a failure.
void NetMatchMakerBase::ClearMatch()
{
    m_bIsHost = false;
    SetStateSilently(kStateIdle);
    const uint8_t overflow = m_oSlots.m_uiOverflowAllowed;
    m_oSlots = MatchSlotCounters{};
    m_oSlots.m_uiOverflowAllowed = overflow;
    // The voice chat holds the client records that go back to the pool here.
    m_pVoice->ResetPlayers();
    if (m_pClients) m_pClients->Clear();
    // The host pointer refers to a record of the list just cleared, so it must not outlive this
    // step.
    m_pHostClient = nullptr;
    m_iJoinCounter = 0;
    m_bJoinable = false;
    if (m_pPeer) m_pPeer->Stop(0);
    // Operations that were never started are passed over. The leave operation and the network
    // clock are not in this list, so a leave under way is not stopped from here.
    for (NetSessionOperation* op : std::initializer_list<NetSessionOperation*>{
             m_pSearch.get(), m_pGame.get(), m_pCreate.get(), m_pJoin.get(), m_pStart.get(), m_pEnd.get(),
             m_pQuickJoin.get()})
        if (op && op->GetStep() != NetSessionOperation::kNeverStarted) op->Stop();
}

// The peer is reset only when Stop reports 0; with another result it is left as it is.
void NetMatchMakerBase::StopPeer()
{
    if (m_pPeer && m_pPeer->Stop(0) == 0) m_pPeer->Reset();
}

// The session and the voice chat end their side first, while the client records still exist;
// ClearMatch then gives the records back.
void NetMatchMakerBase::ResetAfterMatch()
{
    m_uiMatchKey = 0;
    if (m_pSession) m_pSession->Reset();
    m_pVoice->EndSession();
    ClearMatch();
}

int32_t NetMatchMakerBase::GetRacingPlayerCount() const
{
    int32_t count = 0;
    if (m_pClients)
        for (const CGS_NetClient* c : m_pClients->Connected())
            if (!c->IsSpectator()) ++count;
    return count;
}

int32_t NetMatchMakerBase::GetHostLatency() const
{
    return m_pHostClient ? m_pHostClient->GetLatency() : 0;
}

// Matches by player pointer, not by id, and looks at pending joiners as well as connected clients.
// An unknown player gives 0, which a caller cannot tell from a measured latency of 0.
int32_t NetMatchMakerBase::GetLatency(const CGS_NetPlayer* player) const
{
    if (!player || !m_pClients) return 0;
    for (const std::vector<CGS_NetClient*>* list : {&m_pClients->Connected(), &m_pClients->Pending()})
        for (const CGS_NetClient* c : *list)
            if (c->GetPlayer(0) == player) return c->GetLatency();
    return 0;
}

// Leaves room for waiting voice data, but never more than the reserve. With a total of 1000 and a
// reserve of 200: no voice waiting gives 1000, 50 bytes give 950, and 500 bytes give 800.
int32_t NetMatchMakerBase::GetSendBudget(float dt) const
{
    const AbstractNetworkManager* manager = m_pPeer ? m_pPeer->GetNetworkManager() : nullptr;
    if (!manager) return 0;
    const int32_t total = manager->GetUploadBudget(dt);
    const int32_t reserve = manager->GetReservedBudget(dt);
    const int64_t voice = m_pVoice->GetPendingByteCount();
    if (voice == 0) return total;
    return voice < reserve ? int32_t(total - voice) : total - reserve;
}

// Gives -1 when there is no transport, where GetSendBudget gives 0, so a caller can tell "no link
// yet" from "nothing left to send this step".
int32_t NetMatchMakerBase::GetSendAllowance(float dt) const
{
    if (!m_pPeer || !m_pPeer->GetNetworkManager()) return -1;
    return GetSendBudget(dt);
}

// The result is in milliseconds: a smoothed round trip of 0.045 seconds gives 45. It is 0 for a
// null client, for this machine and for a client without a direct connection, so 0 does not mean a
// fast link.
float NetMatchMakerBase::RoundTripTo(const CGS_NetClient* client) const
{
    if (!client || !m_pPeer || !m_pPeer->GetNetworkManager()) return 0.0f;
    if (m_pClients && client == &m_pClients->GetLocal()) return 0.0f;
    const SharedHandle<UGNetConnection> link = m_pPeer->GetNetworkManager()->FindConnectionByPeerId(client->GetClientId());
    if (!link) return 0.0f;
    // The statistics keep the round trip in seconds.
    return link->GetStatistics().GetSmoothedRtt() * 1000.0f;
}

float NetMatchMakerBase::GetHostPing() const { return m_bIsHost ? 0.0f : RoundTripTo(m_pHostClient); }

// The fraction is cut off, so 45.7 becomes 45, and an unknown id gives 0.
uint32_t NetMatchMakerBase::GetPlayerPing(uint64_t id) const { return uint32_t(RoundTripTo(FindClient(id))); }

void NetMatchMakerBase::SetSessionProperty(const CNetProperty& property)
{
    if (m_pSession && m_iState >= kStateInLobby && m_iState <= kStateEnded) m_pSession->ReportProperty(property);
}

void NetMatchMakerBase::SetPlayerMuted(bool muted, uint64_t id)
{
    if (CGS_NetPlayer* p = FindPlayer(id)) m_pVoice->SetPlayerMuted(muted, p);
}

// Null selects the built-in m_oNoVoice, which keeps m_pVoice non-null; the rest of the class calls
// it without testing. The push-to-talk setting and the key state are copied across, so changing
// the voice chat does not lose them.
void NetMatchMakerBase::SetVoice(NetVoiceLink* voice)
{
    NetVoiceLink* next = voice ? voice : &m_oNoVoice;
    // The voice chat let go keeps none of this match's client records.
    if (next != m_pVoice) m_pVoice->ResetPlayers();
    next->SetPushToTalk(m_pVoice->GetPushToTalk());
    next->SetTalkKeyPressed(m_pVoice->GetTalkKeyPressed());
    m_pVoice = next;
}

// Clears the flag on connected clients and then reports the lobby state, even when nobody was a
// spectator.
void NetMatchMakerBase::ClearSpectators()
{
    if (m_pClients)
        for (CGS_NetClient* c : m_pClients->Connected())
            if (c->IsSpectator()) c->SetSpectator(false);
    SetState(kStateInLobby);
}

// The bind address has to be set before the peer starts. Joiners know the host by its local client
// id, so a profile must be set first. Returns 0 once the peer is started and -1 otherwise.
int32_t NetMatchMakerBase::StartHosting()
{
    if (!m_pPeer || !m_pPeer->GetNetworkManager()) return -1;
    m_pPeer->GetNetworkManager()->SetBindIp(m_uiHostingBindIp);
    CGS_NetClient& local = m_pClients->GetLocal();
    const CGS_NetPlayer* p = local.GetPlayer(0);
    return m_pPeer->Start(kClientCapacity, m_uiHostingPort, local.GetClientId(), p ? p->GetName() : u"") ? 0 : -1;
}

// The frame step. Its order matters: the operation of the current state runs first, then the
// peer's events, then the sends refused by either, so a link lost this frame is acted on in the
// same frame. Voice, the session and a requested leave follow, and see the state those steps left.
void NetMatchMakerBase::Update(float dt)
{
    if (!m_pPeer) return;
    UpdateOperations(dt);
    if (m_iState >= kStateInLobby && m_iState <= kStateLeaving)
        for (CGS_NetClient* c : m_pClients->Connected())
            if (!c->IsLocal()) c->SetLatency(m_pPeer->GetRouteCost(c->GetClientId()));
    HandlePeerEvents();
    ActOnRefusedSends();
    // Handling events and refused sends calls the listener, which may have shut the maker down, so
    // the peer is tested again.
    if (!m_pPeer) return;
    if (m_iState >= kStateInLobby && m_iState <= kStateEnded) m_pVoice->Update(dt);
    if (m_pSession && m_pSession->UpdateReporting() == -1 && !LeavesLostLineToOperation())
        ReportFailure(kFailService, m_pSession->GetErrorCode());
    // Comes last, so a leave asked for by a message handler takes effect after the remaining
    // events of the frame have been handled.
    if (m_bLeaveRequested) HandleLeaveRequest();
}

// Gives the operation that drives the current state, or null in states no operation drives, such
// as idle, the lobby and the race itself. The game task is not returned for kStateInGame.
NetSessionOperation* NetMatchMakerBase::OperationOfState() const
{
    switch (m_iState) {
    case kStateSearching: return m_pSearch.get();
    case kStateCreating: return m_pCreate.get();
    case kStateJoining: return m_pJoin.get();
    case kStateQuickJoining: return m_pQuickJoin.get();
    case kStateStarting: return m_pStart.get();
    case kStateEnding: return m_pEnd.get();
    case kStateLeaving: return m_pLeave.get();
    default: return nullptr;
    }
}

bool NetMatchMakerBase::LeavesLostLineToOperation() const
{
    // One lost line reaches the session and the operation that was using it in the same
    // frame step; the operation's failure, told on its next tick, says more (a search's
    // failure lets the search's waiters go). The session's other errors (the account
    // logged in elsewhere, 18; 14) are its own and told at once; a lost line the
    // operation does not take as its failure is told on the next frame step.
    const NetSessionOperation* op = OperationOfState();
    // The session pointer is used untested; Update checks it before asking.
    return m_pSession->GetErrorCode() == CGS_Session::kErrorLineLost && op && op->GetStep() == NetSessionOperation::kFailing;
}

// One branch runs per frame, chosen by the state at entry. When an operation changes the state in
// its tick, the next state's work begins on the following frame. The arbitration states do nothing
// here.
void NetMatchMakerBase::UpdateOperations(float dt)
{
    switch (m_iState) {
    case kStateSearching: m_pSearch->Tick(dt); break;
    case kStateCreating: m_pCreate->Tick(dt); break;
    case kStateJoining: m_pJoin->Tick(dt); break;
    case kStateQuickJoining: m_pQuickJoin->Tick(dt); break;
    case kStateInLobby:
    case kStateInLobbySpectating:
    case kStateInGame:
    case kStateEnded:
        // The clock moves before the game task, so the game step works with this frame's time.
        m_pNetTime->UpdateStep(dt);
        m_pGame->UpdateStep(dt);
        break;
    case kStateStarting:
        m_pNetTime->UpdateStep(dt);
        m_pStart->Tick(dt);
        break;
    case kStateEnding:
        m_pNetTime->UpdateStep(dt);
        m_pEnd->Tick(dt);
        break;
    case kStateLeaving: m_pLeave->Tick(dt); break;
    // A failure reported earlier is cleaned up here. The listener thus hears the failure first and
    // the return to idle on a later step, when the match is already cleared.
    case kStateFailed:
        ResetAfterMatch();
        SetState(kStateIdle);
        break;
    default: break;
    }
}

void NetMatchMakerBase::HandlePeerEvents()
{
    m_aEvents.clear();
    m_pPeer->Update(m_aEvents);
    for (NetworkEvent& e : m_aEvents) {
        switch (e.m_uiType) {
        // On the host, a value other than 0 means the accepted joiner did not get through, and its
        // record is removed; 0 confirms the link. On a joining machine the result and its reply
        // data go to the join operation, which handles quick joins as well.
        case NetworkEvent::kConnectionResult:
            if (m_bIsHost) {
                CGS_NetClient* c = FindClient(e.m_uiPeerId);
                if (!c) break;
                if (e.m_uiValue != 0) {
                    RemoveClient(c);
                } else if (const CGS_NetPlayer* p = c->GetPlayer(0)) {
                    m_pPeer->SetPeerName(e.m_uiPeerId, p->GetName());
                }
            } else if (m_iState == kStateJoining || m_iState == kStateQuickJoining) {
                m_pJoin->OnJoinResult(e.m_oData ? e.m_oData.Get() : nullptr, e.m_uiValue);
            }
            break;
        case NetworkEvent::kConnectionClosed: HandleDisconnection(e.m_uiPeerId); break;
        case NetworkEvent::kMessageReceived:
            if (e.m_oData) HandleIncoming(e.m_uiPeerId, e.m_uiValue, *e.m_oData);
            break;
        case NetworkEvent::kCriticalSituation: break;
        case NetworkEvent::kTransportFailure: ReportFailure(kFailTransport, 11); break;
        default: break;
        }
        // A leave or a failure ends the match: what else this frame brought is not for it.
        if (!m_pPeer) break;
    }
    m_aEvents.clear();
}

// Decides what refused sends mean, once the code that sent them has finished. Machines whose link
// still stands are left alone; the others are treated as disconnected.
void NetMatchMakerBase::ActOnRefusedSends()
{
    if (m_aRefusedSends.empty()) return;
    std::vector<uint64_t> refused;
    // The queue is emptied before the loop because removing a client sends a message to the
    // others, which may be refused in turn. Those new refusals wait for the next frame step and do
    // not disturb this loop.
    refused.swap(m_aRefusedSends);
    // Several messages refused for one machine must count as one loss: 7, 3, 7 becomes 3, 7.
    // Sorting first is required, since unique only drops neighbouring repeats.
    std::sort(refused.begin(), refused.end());
    refused.erase(std::unique(refused.begin(), refused.end()), refused.end());
    for (uint64_t id : refused) {
        if (!m_pPeer) return;
        // A refused send that left the link standing (a droppable message past the link's
        // share) needs nothing more; one that ended it, or found none, loses the machine.
        const UGNetworkManager* transport = m_pPeer->GetNetworkManager();
        const uint32_t state = transport ? transport->GetConnectionState(id, nullptr) : 0;
        if (state == AbstractNetConnection::kConnected || state == AbstractNetConnection::kConnecting) continue;
        HandleDisconnection(id);
    }
}

// The host loses just the one client. On any other machine the match depends on the host alone, so
// the loss of another client's link is ignored and the loss of the host ends the match in the way
// the current state calls for.
void NetMatchMakerBase::HandleDisconnection(uint64_t id)
{
    if (m_iState == kStateLeaving || m_iState == kStateFailed) return;
    if (m_bIsHost) {
        if (CGS_NetClient* c = FindClient(id)) RemoveClient(c);
        return;
    }
    if (m_pHostClient && m_pHostClient->GetClientId() != id) return;
    // No record exists yet for the id. During a join with no host record, this is the link to the
    // host being joined, and its loss ends the join; in other states there is nothing to undo.
    if (!FindClient(id)) {
        if ((m_iState == kStateJoining || m_iState == kStateQuickJoining) && !m_pHostClient) {
            SetState(kStateInLobby);
            ReportFatal(kFailHostLost, 11);
        }
        return;
    }
    switch (m_iState) {
    case kStateJoining:
    case kStateQuickJoining:
    case kStateArbitrating:
    case kStateArbitrated:
        // The state is settled before ReportFatal so the leave operation starts from the lobby and
        // not from a half-finished join or arbitration. kStateStarting is settled to kStateInGame
        // in the same way.
        SetState(kStateInLobby);
        ReportFatal(kFailHostLost, 11);
        break;
    case kStateInLobby:
    case kStateInLobbySpectating:
    case kStateInGame: ReportFatal(kFailHostLost, 11); break;
    case kStateStarting:
        SetState(kStateInGame);
        ReportFatal(kFailHostLost, 11);
        break;
    case kStateEnding:
    case kStateEnded:
        // With mode 0, losing the host while the match is ending or has ended is not reported and
        // the state stays as it is.
        if (m_pSession && m_pSession->GetMode() != 0) ReportFatal(kFailHostLost, 11);
        break;
    default: break;
    }
}

void NetMatchMakerBase::HandleLeaveRequest()
{
    m_bLeaveRequested = false;
    // The request is dropped, not kept, when there is no profile or no match to leave.
    if (!HasLocalProfile() || m_iState == kStateIdle) return;
    if (m_iState == kStateJoining || m_iState == kStateQuickJoining) {
        if (m_pJoin->CanAbort()) return;
        SetState(kStateInLobby);
    }
    ReportFatal(kFailLeaveWithoutJoin, 11);
    StopPeer();
}

// Charges the client to a slot and flips its private flag when it lands in the other kind, so
// ReleaseSlot later lowers the right counter. With 2 of 2 private and 3 of 6 public slots used, a
// private client becomes public and the public count goes to 4. Without the overflow flag its flag
// and the counters stay unchanged.
void NetMatchMakerBase::AccountSlot(CGS_NetClient* c)
{
    MatchSlotCounters& s = m_oSlots;
    if (c->IsPrivateSlot()) {
        // Both sides are compared as signed 64-bit values; in an unsigned comparison a slot count
        // of -1 would read as over four billion free slots.
        if (int64_t(s.m_uiUsedPrivate) < s.m_iPrivateSlots) {
            ++s.m_uiUsedPrivate;
        } else if (s.m_uiOverflowAllowed) {
            c->SetPrivateSlot(false);
            ++s.m_uiUsedPublic;
        }
    } else if (int64_t(s.m_uiUsedPublic) < s.m_iPublicSlots) {
        ++s.m_uiUsedPublic;
    } else if (c->IsPrivateSlotAllowed() && s.m_uiOverflowAllowed) {
        c->SetPrivateSlot(true);
        ++s.m_uiUsedPrivate;
    }
}

// Goes by the private flag as AccountSlot left it, so the flag must not change in between. The
// counter stops at 0 and does not wrap.
void NetMatchMakerBase::ReleaseSlot(CGS_NetClient* c)
{
    uint32_t& used = c->IsPrivateSlot() ? m_oSlots.m_uiUsedPrivate : m_oSlots.m_uiUsedPublic;
    if (used > 0) --used;
}

void NetMatchMakerBase::AddLocalClient()
{
    CGS_NetClient& local = m_pClients->GetLocal();
    // Adding twice has no effect, so the slot is not counted a second time.
    if (m_pClients->Find(local.GetClientId())) return;
    AccountSlot(&local);
    local.SetLocal(true);
    local.SetHost(m_bIsHost);
    if (!m_pClients->InsertConnected(&local)) return;
    if (m_bIsHost && !m_pHostClient) {
        m_pHostClient = &local;
        // The host takes the last slot index, capacity minus 1: a capacity of 8 gives 7. The list
        // is sorted once the index and join order are set, since the record was inserted without
        // them.
        local.SetSlotIndex(int32_t(m_pClients->GetCapacity()) - 1);
        if (CGS_NetPlayer* p = local.GetPlayer(0)) p->SetJoinOrder(m_iJoinCounter);
        m_pClients->SortConnected();
    }
    m_pVoice->SetLocalClient(&local);
}

// Takes over a record from the pool. A duplicate, or one the lists have no room for, goes straight
// back to the pool, so afterwards a caller must look the client up by id before using the record.
void NetMatchMakerBase::AddRemoteClient(CGS_NetClient* client, bool isHostEntry)
{
    if (!client || m_pClients->Find(client->GetClientId())) {
        m_pClients->Release(client);
        return;
    }
    if (const CGS_NetPlayer* p = client->GetPlayer(0)) m_pPeer->SetPeerName(client->GetClientId(), p->GetName());
    AccountSlot(client);
    client->SetLocal(false);
    client->SetHost(isHostEntry);
    if (isHostEntry) m_pHostClient = client;
    // Slot indices are handed out by the host, from the record's place in its pool; other machines
    // do not assign one.
    if (m_bIsHost) client->SetSlotIndex(m_pClients->GetPoolIndex(client));
    if (!m_pClients->InsertPending(client)) {
        ReleaseSlot(client);
        if (m_pHostClient == client) m_pHostClient = nullptr;
        m_pClients->Release(client);
        return;
    }
    m_pVoice->AddRemoteClient(client);
    // On the host a joiner stays pending until it confirms its join data. Other machines have no
    // such step and count the client as connected at once.
    if (!m_bIsHost) CompleteJoin(client);
}

// Tells the session and then the listener, and does so only when the move succeeds, so a failed
// move announces nobody.
void NetMatchMakerBase::CompleteJoin(CGS_NetClient* client)
{
    if (!m_pClients->MoveToConnected(client)) return;
    if (m_pSession) m_pSession->OnClientJoined(*client);
    if (m_pListener) m_pListener->OnPlayerJoined(client->GetPlayer(0));
}

// The host announces the removal to everyone before it cuts the link. The record goes back to the
// pool as the very last step, because the listener, session and voice chat still need it and the
// pool may hand it out again afterwards.
void NetMatchMakerBase::RemoveClient(CGS_NetClient* client)
{
    if (!client) return;
    const uint64_t id = client->GetClientId();
    if (m_bIsHost) {
        ClientRemovedMessage removed{id};
        uint8_t bytes[ClientRemovedMessage::kSize];
        removed.Write(bytes);
        m_oSendStream.Rewind();
        m_oSendStream.WriteBytes(bytes, sizeof bytes);
        SendToAll(m_oSendStream, kChannelMatch, 4, 4);
    }
    m_pPeer->Disconnect(id);
    bool wasConnected = false;
    if (!m_pClients->Remove(client, wasConnected)) return;
    // A pending joiner was never announced by CompleteJoin, so its departure is not announced
    // either.
    if (wasConnected) {
        if (m_pListener) m_pListener->OnPlayerLeft(client->GetPlayer(0));
        if (m_pSession) m_pSession->OnClientRemoved(*client);
    }
    m_pVoice->RemoveRemoteClient(client);
    ReleaseSlot(client);
    if (m_pHostClient == client) m_pHostClient = nullptr;
    m_pClients->Release(client);
}

// Runs the host's side of a join request. The request holds a fixed-size JoinRequest followed by
// the joiner's client record. A true result leaves the joiner pending; a refusal after the first
// check still carries a reply with its code. The reply lives in the member m_oReplyStream because
// the caller reads it after the return, so it holds until the next request.
bool NetMatchMakerBase::AcceptConnection(uint64_t peerId, EConnectionResult result, BitStream* request, BitStream** extra)
{
    if (!m_bIsHost || result != kConnectionAccepted || !request) return false;
    uint8_t bytes[JoinRequest::kSize];
    request->ReadBytes(bytes, sizeof bytes);
    JoinRequest joinRequest;
    const bool requestRead = !request->ReadFailed() && joinRequest.Read(bytes, sizeof bytes);
    if (!requestRead) ++m_oCounters.m_uiTooShort;
    CGS_NetClient* record = m_pClients->TakeFromPool();
    // A record that does not read, or that speaks for another machine than the sender, is
    // refused like a duplicate.
    const bool recordRead = requestRead && record && record->ReadAll(*request) && record->GetClientId() == peerId;

    // The first test that fails decides the code the joiner is told: a banned player with a wrong
    // key hears about the key, and a full match is reported only to someone otherwise welcome.
    int32_t code = kJoinAccepted;
    if (m_iState < kStateInLobby || m_iState > kStateEnded || !m_bIsHost || !recordRead)
        code = kJoinRefused;
    else if (!m_bJoinable || (m_iState > kStateInLobby && (!m_pSession->AllowsJoinInProgress() || m_pSession->GetMode() == 0)))
        code = kJoinNotJoinable;
    else if (m_pClients->Find(peerId))
        code = kJoinRefused;
    else if (m_uiMatchKey != 0 && joinRequest.m_uiMatchKey != m_uiMatchKey)
        code = kJoinWrongKey;
    else if (record->GetPlayer(0) && IsBanned(record->GetPlayer(0)->GetId()))
        code = kJoinBanned;
    else {
        // Private slots count only for a joiner allowed to use them. With 6 public slots all used
        // and 1 of 2 private ones used, a joiner without that right finds 0 free and is refused;
        // one with it finds 1. Signed arithmetic lets an overfilled kind go below zero: 6 slots
        // with 7 used give -1.
        int64_t free = int64_t(m_oSlots.m_iPublicSlots) - m_oSlots.m_uiUsedPublic;
        if (joinRequest.m_bPrivateSlotAllowed) free += int64_t(m_oSlots.m_iPrivateSlots) - m_oSlots.m_uiUsedPrivate;
        if (free < 1) code = kJoinFull;
    }

    JoinReply reply;
    reply.m_iCode = code;
    m_oReplyStream.Rewind();
    if (code != kJoinAccepted || !record) {
        m_pClients->Release(record);
        if (reply.m_iCode == kJoinAccepted) reply.m_iCode = kJoinRefused;
        uint8_t out[JoinReply::kSize];
        reply.Write(out);
        m_oReplyStream.WriteBytes(out, sizeof out);
        *extra = &m_oReplyStream;
        return false;
    }
    ++m_iJoinCounter;
    reply.m_iPrivateSlots = m_pSession->GetPrivateSlotCount();
    reply.m_iMaxPlayers = m_pSession->GetMaxPlayers();
    reply.m_iJoinNumber = m_iJoinCounter;
    // Someone who joins after the lobby enters as a spectator; OnJoinDataReceived lifts this if
    // the match is back in the lobby by then.
    record->SetSpectator(m_iState > kStateInLobby);
    if (CGS_NetPlayer* p = record->GetPlayer(0); p && p->IsValid()) p->SetJoinOrder(m_iJoinCounter);
    AddRemoteClient(record, false);
    // AddRemoteClient returns nothing, so the lookup is how a failed insertion shows. The record
    // may already be back in the pool and must not be touched here.
    if (!m_pClients->Find(peerId)) {
        // The lists were full after all: refused, the record back in the pool.
        --m_iJoinCounter;
        JoinReply refused;
        refused.m_iCode = kJoinFull;
        uint8_t out[JoinReply::kSize];
        refused.Write(out);
        m_oReplyStream.WriteBytes(out, sizeof out);
        *extra = &m_oReplyStream;
        return false;
    }
    // These are read after AddRemoteClient because it assigns the slot index and may turn a
    // private slot into a public one, or the reverse.
    reply.m_iSlotIndex = record->GetSlotIndex();
    reply.m_bSpectator = record->IsSpectator();
    reply.m_bPrivateSlot = record->IsPrivateSlot();
    uint8_t out[JoinReply::kSize];
    reply.Write(out);
    m_oReplyStream.WriteBytes(out, sizeof out);
    // The host's own record follows the reply, which is why OnReady leaves the host out of the
    // records it sends.
    m_pClients->GetLocal().WriteAll(m_oReplyStream);
    *extra = &m_oReplyStream;
    return true;
}

// Sorts an incoming message by channel, then by its first byte. Voice, session messages and most
// others need a connected sender; the join messages are let through to their handlers because a
// joiner is still pending at that point.
void NetMatchMakerBase::HandleIncoming(uint64_t senderId, uint32_t channel, BitStream& stream)
{
    CGS_NetClient* sender = m_pClients->FindConnected(senderId);
    // The message starts at the stream's read position.
    stream.AlignForRead();
    // The length is what remains from the read position: 40 bytes with the position at 4 leave 36.
    // A position at or past the end gives 0, not a wrapped unsigned value.
    const uint32_t start = stream.GetCursorByte();
    const uint32_t length = stream.GetByteLength() > start ? stream.GetByteLength() - start : 0;
    if (length == 0) {
        ++m_oCounters.m_uiTooShort;
        return;
    }
    const uint8_t* bytes = stream.GetData() + start;
    if (channel == kChannelVoice) {
        // Voice data, without a header, from a client of the match only.
        if (!sender) {
            ++m_oCounters.m_uiUnknownSender;
            return;
        }
        m_pVoice->OnVoiceData(senderId, bytes, length);
        return;
    }
    const uint8_t type = bytes[0];
    if (type >= kMsgFirstSessionMessage) {
        if (!sender) {
            ++m_oCounters.m_uiUnknownSender;
            return;
        }
        // Session and race messages reach their one receiver; the stream is left at the
        // message's start for the listener.
        const uint32_t cursor = stream.GetCursor();
        MessageDispatcher::Instance().Dispatch(bytes, length, sender->GetPlayer(0));
        stream.SetCursor(cursor);
        if (m_pListener) m_pListener->OnSessionMessage(stream, sender->GetPlayer(0));
        return;
    }
    // Stays false on the host machine itself, so messages that only a host may send are rejected
    // there.
    const bool fromHost = m_pHostClient && !m_bIsHost && m_pHostClient->GetClientId() == senderId;
    switch (type) {
    // Dispatched without the connected-sender test; the handler looks the joiner up itself and
    // ignores an id it does not know.
    case kMsgReady: OnReady(senderId, bytes, length); return;
    case kMsgJoinData:
        if (!fromHost) {
            ++m_oCounters.m_uiWrongSender;
            return;
        }
        if (m_iState == kStateJoining || m_iState == kStateQuickJoining) m_pJoin->OnJoinData(stream);
        return;
    case kMsgJoinDataReceived: OnJoinDataReceived(senderId); return;
    case kMsgClientRecord:
        if (!fromHost) {
            ++m_oCounters.m_uiWrongSender;
            return;
        }
        OnClientRecord(stream);
        return;
    default:
        if (!sender) {
            ++m_oCounters.m_uiUnknownSender;
            return;
        }
        HandleMessage(senderId, bytes, length);
        return;
    }
}

// Second step of a join, on the host: the joiner is sent the records of the connected clients and
// then the join data. The match channel is ordered, so when the join data arrives the joiner
// already has the records. Its answer leads to OnJoinDataReceived.
void NetMatchMakerBase::OnReady(uint64_t senderId, const uint8_t* message, uint32_t length)
{
    if (!m_bIsHost) {
        ++m_oCounters.m_uiWrongSender;
        return;
    }
    CGS_NetClient* joiner = FindClient(senderId);
    if (!joiner) return;
    FlagMessage ready;
    if (!ready.Read(message, length)) {
        ++m_oCounters.m_uiTooShort;
        return;
    }
    joiner->SetSpectator(ready.m_bFlag);
    for (CGS_NetClient* c : m_pClients->Connected()) {
        // The joiner knows its own record and received the host's with the join reply.
        if (c == m_pHostClient || c == joiner) continue;
        m_oSendStream.Rewind();
        m_oSendStream.WriteByte(kMsgClientRecord);
        c->WriteAll(m_oSendStream);
        SendToId(senderId, m_oSendStream, kChannelMatch, 4, 4);
    }
    m_oSendStream.Rewind();
    m_oSendStream.WriteByte(kMsgJoinData);
    // The listener appends its own data after the type byte; without a listener the message is the
    // type byte alone.
    if (m_pListener) m_pListener->WriteJoinInfo(joiner->GetPlayer(0), m_oSendStream);
    SendToId(senderId, m_oSendStream, kChannelMatch, 4, 4);
}

// Last step of a join, on the host: the others learn of the new client, and it moves from pending
// to connected.
void NetMatchMakerBase::OnJoinDataReceived(uint64_t senderId)
{
    if (!m_bIsHost) {
        ++m_oCounters.m_uiWrongSender;
        return;
    }
    CGS_NetClient* joiner = FindClient(senderId);
    if (!joiner) return;
    // The match may have returned to the lobby since the joiner was let in as a spectator. The
    // flag is lifted before the record is written below, so the others receive the current value.
    if (joiner->IsSpectator() && m_iState == kStateInLobby) {
        joiner->SetSpectator(false);
        FlagMessage update{kMsgSpectatorUpdate, false};
        uint8_t bytes[FlagMessage::kSize];
        update.Write(bytes);
        SendBytes(senderId, bytes, sizeof bytes, kChannelMatch, 4, 4);
    }
    BitStream record(1024);
    record.WriteByte(kMsgClientRecord);
    joiner->WriteAll(record);
    // Pending joiners are included because the records OnReady sent them covered only the clients
    // connected at that time.
    std::vector<CGS_NetClient*> others(m_pClients->Connected());
    others.insert(others.end(), m_pClients->Pending().begin(), m_pClients->Pending().end());
    for (CGS_NetClient* c : others)
        if (c != m_pHostClient && c != joiner) SendToId(c->GetClientId(), record, kChannelMatch, 4, 4);
    // Comes after the sends, so what the listener sends on the match channel in OnPlayerJoined
    // reaches the others behind the new client's record.
    CompleteJoin(joiner);
}

void NetMatchMakerBase::OnClientRecord(BitStream& stream)
{
    // Skips the type byte, which HandleIncoming looked at without moving the read position.
    stream.ReadByte();
    CGS_NetClient* record = m_pClients->TakeFromPool();
    // With no record free, this machine can no longer keep the full list of clients, so it asks to
    // leave.
    if (!record) {
        RequestLeave();
        return;
    }
    if (!record->ReadAll(stream)) {
        ++m_oCounters.m_uiTooShort;
        m_pClients->Release(record);
        return;
    }
    AddRemoteClient(record, false);
}

void NetMatchMakerBase::HandleMessage(uint64_t senderId, const uint8_t* message, uint32_t length)
{
    const bool fromHost = !m_bIsHost && m_pHostClient && m_pHostClient->GetClientId() == senderId;
    // Counts the message as wrongly sent unless it came from the host. On the host machine it is
    // false for every sender.
    auto hostOnly = [&]() {
        if (!fromHost) ++m_oCounters.m_uiWrongSender;
        return fromHost;
    };
    switch (message[0]) {
    case kMsgVoiceControlA:
    case kMsgVoiceControlB:
        // The voice chat checks their size and what they are about.
        m_pVoice->OnControlMessage(message, length, m_pClients->FindConnected(senderId));
        return;
    case kMsgClientRemoved: {
        if (!hostOnly()) return;
        ClientRemovedMessage m;
        if (!m.Read(message, length)) {
            ++m_oCounters.m_uiTooShort;
            return;
        }
        CGS_NetClient* c = FindClient(m.m_uiClientId);
        // A removal naming this machine is ignored; being thrown out arrives as a kick message or
        // as a lost link.
        if (c && !c->IsLocal()) RemoveClient(c);
        return;
    }
    case kMsgKick: {
        if (m_bIsHost || !hostOnly()) return;
        KickMessage m;
        if (!m.Read(message, length)) {
            ++m_oCounters.m_uiTooShort;
            return;
        }
        if (m.m_uiClientId != m_pClients->GetLocal().GetClientId()) return;
        // Reason 2, the one KickPlayer bans for, ends the match as a failed join without a leave
        // operation. Other reasons go through ReportFatal and a regular leave.
        if (m.m_iReason == 2)
            ReportFailure(kFailJoin, 2);
        else
            ReportFatal(kFailKicked, m.m_iReason);
        return;
    }
    case kMsgStart:
        if (!hostOnly()) return;
        OnStart();
        return;
    // In the lobby this machine joins the arbitration; still joining, it is too late to take part
    // and becomes a spectator. In other states the message has no effect.
    case kMsgArbitrationStart:
        if (!hostOnly()) return;
        if (m_iState == kStateInLobby)
            StartArbitration();
        else if (m_iState == kStateJoining)
            m_pClients->GetLocal().SetSpectator(true);
        return;
    // Accepted from any connected client, whereas the clock reply below must come from the host.
    case kMsgClockRequest: {
        ClockRequest m;
        if (!m.Read(message, length)) {
            ++m_oCounters.m_uiTooShort;
            return;
        }
        m_pNetTime->OnTimeRequest(senderId, m);
        return;
    }
    case kMsgClockReply: {
        if (!hostOnly()) return;
        ClockReply m;
        if (!m.Read(message, length)) {
            ++m_oCounters.m_uiTooShort;
            return;
        }
        m_pNetTime->OnTimeReply(m);
        return;
    }
    case kMsgSpectatorUpdate:
        if (!hostOnly()) return;
        OnSpectatorUpdate(message, length);
        return;
    default: return;
    }
}

// Decides by session mode whether this machine follows the host's start, watches or leaves.
// Spectators ignore the start. Without a session the mode counts as 2, which goes straight to
// ProceedToStart.
void NetMatchMakerBase::OnStart()
{
    if (m_pClients->GetLocal().IsSpectator()) return;
    if (m_bIsHost) {
        ProceedToStart();
        return;
    }
    const int32_t mode = m_pSession ? m_pSession->GetMode() : 2;
    const bool joinInProgress = m_pSession && m_pSession->AllowsJoinInProgress();
    // In mode 1 a machine still joining watches if joining in progress is allowed. If it is not,
    // every state but the lobby and kStateArbitrated leads to leaving. What remains proceeds to
    // the start.
    if (mode == 1) {
        if (m_iState == kStateJoining && joinInProgress)
            m_pClients->GetLocal().SetSpectator(true);
        else if (!joinInProgress && m_iState != kStateInLobby && m_iState != kStateArbitrated)
            RequestLeave();
        else
            ProceedToStart();
    } else if (mode == 0) {
        // Mode 0 admits only machines that finished arbitration; the rest leave.
        if (m_iState == kStateArbitrated)
            ProceedToStart();
        else
            RequestLeave();
    } else {
        ProceedToStart();
    }
}

// Stores the host's flag and moves between the two lobby states to match it. Past the lobby a
// changed role cannot be taken up, so the machine leaves; a repeat of the current value changes
// nothing.
void NetMatchMakerBase::OnSpectatorUpdate(const uint8_t* message, uint32_t length)
{
    FlagMessage m;
    if (!m.Read(message, length)) {
        ++m_oCounters.m_uiTooShort;
        return;
    }
    CGS_NetClient& local = m_pClients->GetLocal();
    const bool old = local.IsSpectator();
    local.SetSpectator(m.m_bFlag);
    if (old == m.m_bFlag) return;
    if (!m.m_bFlag) {
        if (m_iState == kStateInLobbySpectating)
            SetState(kStateInLobby);
        else
            RequestLeave();
    } else if (m_iState == kStateInLobby) {
        // Before the lobby neither branch applies when the flag is set: it is stored and the state
        // is left to the join.
        SetState(kStateInLobbySpectating);
    } else if (m_iState > kStateInLobby) {
        RequestLeave();
    }
}

} // namespace NET
