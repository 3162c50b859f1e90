// The match maker's operations, step by step.
#include "libs/network/match/MatchMakerTasks.h"

#include <algorithm>

#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace NET {

namespace {

// Create, search, join and quick join started while a leave runs wait for it in step 1.
int32_t FirstStep(const NetMatchMakerBase* m) { return m->GetState() == kStateLeaving ? 1 : 2; }

// Ticks the leave operation for a waiting operation; true once the leave has ended.
bool LeaveOver(NetMatchMakerBase* m, float dt)
{
    // The waiting operation drives the leave itself. The result is read after the tick, so the
    // waiter goes on in the same frame the leave ends.
    NetSessionOperation& leave = static_cast<NetSessionOperation&>(m->GetLeaveTask());
    if (leave.IsRunning()) leave.Tick(dt);
    return !leave.IsRunning();
}

// The pointers are copied out, ordered and appended back to the same list object, so the caller's
// list pointer stays good. Hosts that compare equal keep the order the service listed them in.
void SortHosts(CNetHostListBase* list, INetMatchMaker::HostOrder order)
{
    if (!list || !order) return;
    std::vector<CGS_NetHost*> hosts(list->begin(), list->end());
    std::stable_sort(hosts.begin(), hosts.end(), order);
    CNetHostListBase sorted;
    *list = CNetHostListBase();
    for (CGS_NetHost* h : hosts) list->Append(h);
}

} // namespace

// --- Create ---

void NetMatchMakerBase::CreateTask::Init(CGS_NetSessionCreateFormat* format)
{
    m_pFormat = format;
    m_iStep = 0;
}

void NetMatchMakerBase::CreateTask::OnStart()
{
    // The step is chosen before SetState, because FirstStep looks for kStateLeaving and SetState
    // replaces it.
    m_iStep = FirstStep(m_pMatchMaker);
    m_pMatchMaker->SetState(kStateCreating);
}

void NetMatchMakerBase::CreateTask::OnStop()
{
    m_pFormat = nullptr;
    m_iStep = kIdle;
}

void NetMatchMakerBase::CreateTask::UpdateStep(float dt)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    switch (m_iStep) {
    case 1:
    {
        // The leave's end clears the match and with it this operation: keep what to re-issue.
        CGS_NetSessionCreateFormat* format = m_pFormat;
        if (LeaveOver(&m, dt)) {
            Stop();
            // The leave's last step left this operation's own state standing, so idle is set by
            // hand before the create is issued again.
            m.SetStateSilently(kStateIdle);
            m.CreateSession(format);
        }
        return;
    }
    case 2: {
        m.GetSession()->Reset();
        m.GetVoice().StartSession();
        if (m.StartHosting() != 0 || !m_pFormat) {
            Fail(kFailTransport, 11);
            return;
        }
        m.GetPeer()->SetHost(true);
        MatchSlotCounters& slots = m.SlotCounters();
        // The slot limits are in place, with nothing used, before step 4 adds the local client.
        slots.m_iPublicSlots = m_pFormat->m_iMaxPlayers;
        slots.m_iPrivateSlots = m_pFormat->m_iPrivateSlots;
        slots.m_uiUsedPublic = slots.m_uiUsedPrivate = 0;
        m.GetSession()->Create(*m_pFormat);
        // Bounds the wait in step 3 for the session to start reporting.
        m_oTimer.StartSeconds(15);
        m_iStep = 3;
        return;
    }
    case 3:
        if (m_oTimer.HasExpired()) Fail(kFailTransport, 4);
        // Reporting that starts in the frame the wait runs out still completes the create.
        if (!m.GetSession()->IsReporting()) return;
        m_iStep = 4;
        [[fallthrough]];
    case 4: {
        CGS_NetClient& local = m.GetLocalClient();
        local.SetPrivateSlotAllowed(false);
        local.SetPrivateSlot(m_pFormat && m_pFormat->m_uiHostPrivateSlot != 0);
        local.SetSpectator(false);
        m.AddLocalClient();
        m.GetSession()->OnLocalClientAdded(local);
        m_iStep = 5;
        [[fallthrough]];
    }
    case 5:
        // A leave may have begun meanwhile: it sets kStateLeaving and keeps ticking this create to
        // its end. The create then finishes without opening the lobby.
        if (m.GetState() == kStateCreating) {
            m.SetState(kStateInLobby);
            m.SetJoinable(true);
        }
        Stop();
        return;
    default: return;
    }
}

// --- Join ---

void NetMatchMakerBase::JoinTask::Init(CGS_NetHost* host, bool quick)
{
    // Both private slot flags of the local client are cleared here, so permission for a private
    // slot has to be set after Init and before step 4 writes it into the request.
    m_pHost = host;
    m_bByReference = false;
    m_iStep = 0;
    m_bQuick = quick;
    m_pMatchMaker->GetLocalClient().SetPrivateSlot(false);
    m_pMatchMaker->GetLocalClient().SetPrivateSlotAllowed(false);
}

void NetMatchMakerBase::JoinTask::InitByReference()
{
    Init(nullptr, false);
    // Set after Init, which clears the flag.
    m_bByReference = true;
}

void NetMatchMakerBase::JoinTask::OnStart()
{
    m_iStep = FirstStep(m_pMatchMaker);
    // A quick join keeps its own kStateQuickJoining while it tries one host after another.
    if (!m_bQuick) m_pMatchMaker->SetState(kStateJoining);
    if (m_bByReference) {
        // No reference is kept, so there is nothing to join: the failure is told at once.
        m_pMatchMaker->ReportFailure(kFailJoin, 13);
        Stop();
    }
}

void NetMatchMakerBase::JoinTask::OnStop()
{
    m_pHost = nullptr;
    m_bByReference = false;
    m_iStep = kIdle;
    m_oAddress = UGNetAddress();
    m_oJoinData.Rewind();
}

void NetMatchMakerBase::JoinTask::OnAbort()
{
    m_pMatchMaker->GetSession()->GetNatNegotiator().Reset();
    // Connect is called in step 4, so before step 5 there is no connection to drop. In step 12 the
    // join data has arrived and the connection is kept.
    if (m_iStep > 4 && m_iStep != 12 && m_iStep < kNeverStarted) m_pMatchMaker->GetPeer()->DisconnectAll(true);
}

void NetMatchMakerBase::JoinTask::OnFailed()
{
    // Subcodes that rule out one host only, such as full (6), wrong key (9) or timed out (4).
    // Subcode 11 is not among them, so a transport that can't start ends the whole quick join.
    static const int32_t kQuiet[] = {13, 8, 17, 9, 3, 7, 6, 4};
    if (m_bQuick && std::find(std::begin(kQuiet), std::end(kQuiet), m_iResultSubcode) != std::end(kQuiet)) {
        // The quick join goes on with its next host.
        m_bRunning = false;
        m_pHost = nullptr;
        m_bByReference = false;
        m_pMatchMaker->GetPeer()->DisconnectAll(true);
        return;
    }
    m_pMatchMaker->GetPeer()->Stop(0);
    m_pMatchMaker->ReportFailure(m_iResultCode, m_iResultSubcode);
    Stop();
}

void NetMatchMakerBase::JoinTask::UpdateStep(float dt)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    switch (m_iStep) {
    case 1:
    {
        // The host is copied because Stop clears m_pHost. A quick join does its own waiting before
        // it starts a join, so issuing a plain JoinSession here is enough.
        CGS_NetHost* host = m_pHost;
        if (LeaveOver(&m, dt)) {
            Stop();
            m.SetStateSilently(kStateIdle);
            m.JoinSession(host);
        }
        return;
    }
    case 2:
        // For a quick join, QuickJoinTask has done both in its step 2, once for all the hosts it
        // tries.
        if (!m_bQuick) {
            m.GetSession()->Reset();
            m.GetVoice().StartSession();
        }
        if (!m_pHost) {
            // No target: a join by reference, which keeps no reference.
            Fail(kFailJoin, 13);
            return;
        }
        if (m.StartHosting() != 0) {
            Fail(kFailTransport, 11);
            return;
        }
        m.GetSession()->SetFromHost(*m_pHost);
        m.GetSession()->GetNatNegotiator().Start(m_pHost, -1);
        m_iStep = 3;
        return;
    case 3: {
        CGS_NatNegotiator& nat = m.GetSession()->GetNatNegotiator();
        if (nat.Update()) return;
        // A negotiation that timed out fails with 4, which lets a quick join try its next host;
        // other negotiation errors give 11, which ends it.
        if (nat.GetErrorCode() == CGS_NatNegotiator::kNoError && nat.GetState() == CGS_NatNegotiator::kSucceeded)
            m_iStep = 4;
        else if (nat.GetErrorCode() == CGS_NatNegotiator::kTimedOut)
            Fail(kFailJoin, 4);
        else
            Fail(kFailJoin, 11);
        return;
    }
    case 4: {
        m_oAddress = m.GetSession()->GetNatNegotiator().GetAddress();
        // The fixed-size request goes first and the local client's record follows it. The host's
        // answer has the same layout, a JoinReply and then the host's record.
        JoinRequest request;
        request.m_bPrivateSlotAllowed = m.GetLocalClient().IsPrivateSlotAllowed();
        request.m_uiMatchKey = m.GetMatchKey();
        uint8_t bytes[JoinRequest::kSize];
        request.Write(bytes);
        BitStream payload(1024);
        payload.WriteBytes(bytes, sizeof bytes);
        m.GetLocalClient().WriteAll(payload);
        // One limit of 20 seconds covers both the answer awaited in step 5 and the join data
        // awaited in step 11; it is not restarted in between.
        m_oTimer.StartSeconds(20);
        const int32_t result = m.GetPeer()->Connect(m_oAddress, &payload);
        if (result == 1 || result == 2)
            m_iStep = 5;
        else
            Fail(kFailTransport, 11);
        return;
    }
    case 5:
        // Only the timeout is handled here. OnJoinResult leaves this step, going to 8 through
        // Accept or failing the join.
        if (m_oTimer.HasExpired()) Fail(kFailJoin, 4);
        return;
    case 8:
        m.AddLocalClient();
        m.GetSession()->OnLocalClientAdded(m.GetLocalClient());
        m_iStep = 9;
        return;
    case 9: m_iStep = 10; return;
    case 10: {
        FlagMessage ready{kMsgReady, m.GetLocalClient().IsSpectator()};
        uint8_t bytes[FlagMessage::kSize];
        ready.Write(bytes);
        if (m.GetHostClient()) m.SendBytes(m.GetHostClient()->GetClientId(), bytes, sizeof bytes, kChannelMatch, 4, 4);
        // OnJoinData moves on from step 11 when the host's data arrives.
        m_iStep = 11;
        return;
    }
    case 11:
        if (m_oTimer.HasExpired()) Fail(kFailJoin, 4);
        return;
    case 12: {
        // The kept data is copied to the match maker before the receipt is sent and before the
        // state becomes a lobby state, so it is in place by then.
        BitStream& data = m.GetJoinData();
        data.Rewind();
        data.WriteBytes(m_oJoinData.GetData(), int32_t(m_oJoinData.GetByteLength()));
        data.AlignForRead();
        const uint8_t received = kMsgJoinDataReceived;
        if (m.GetHostClient()) m.SendBytes(m.GetHostClient()->GetClientId(), &received, 1, kChannelMatch, 4, 4);
        m_oJoinData.Rewind();
        m.SetState(m.GetLocalClient().IsSpectator() ? kStateInLobbySpectating : kStateInLobby);
        m_iStep = kIdle;
        Stop();
        return;
    }
    default: return;
    }
}

void NetMatchMakerBase::JoinTask::OnJoinResult(BitStream* reply, uint8_t transportResult)
{
    // An answer that comes late or twice finds another step and is ignored.
    if (m_iStep != 5) return;
    if (transportResult == 4) return Fail(kFailJoin, 6);
    if (transportResult == 6) return Fail(kFailJoin, 17);
    // A refusal by the owner is let through because its reply still carries a JoinReply, whose
    // code gives the reason. Without a reply there is nothing to read.
    if ((transportResult != 0 && transportResult != Peer::kRefusedByOwner) || !reply) return Fail(kFailJoin, 13);
    // The peer has read its own part of the reply (protocol, host bit and the host's graph).
    uint8_t bytes[JoinReply::kSize];
    reply->ReadBytes(bytes, sizeof bytes);
    JoinReply r;
    if (reply->ReadFailed() || !r.Read(bytes, sizeof bytes)) {
        m_pMatchMaker->CountShortMessage();
        return Fail(kFailJoin, 13);
    }
    switch (r.m_iCode) {
    case kJoinAccepted: return Accept(r, *reply);
    case kJoinFull: return Fail(kFailJoin, 6);
    case kJoinNotJoinable: return Fail(kFailJoin, 7);
    case kJoinRefused: return Fail(kFailJoin, 8);
    case kJoinBanned: return Fail(kFailJoin, 3);
    case kJoinWrongKey: return Fail(kFailJoin, 9);
    default: return Fail(kFailJoin, 13);
    }
}

void NetMatchMakerBase::JoinTask::Accept(const JoinReply& reply, BitStream& rest)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    MatchSlotCounters& slots = m.SlotCounters();
    slots.m_iPublicSlots = reply.m_iMaxPlayers;
    slots.m_iPrivateSlots = reply.m_iPrivateSlots;
    slots.m_uiUsedPublic = slots.m_uiUsedPrivate = 0;
    CGS_NetClient* host = m.GetClientList().TakeFromPool();
    // The host's record is read from the bytes right after the JoinReply. Release takes null, so
    // one failure path serves both an empty pool and a record that can't be read.
    if (!host || !host->ReadAll(rest)) {
        m.GetClientList().Release(host);
        return Fail(kFailJoin, 13);
    }
    m_iStep = 8;
    m.AddRemoteClient(host, true);
    // The slot, spectator flag and join order given by the host are set before step 8 adds the
    // local client.
    CGS_NetClient& local = m.GetLocalClient();
    local.SetPrivateSlot(reply.m_bPrivateSlot);
    local.SetSpectator(reply.m_bSpectator);
    local.SetSlotIndex(reply.m_iSlotIndex);
    if (CGS_NetPlayer* p = local.GetPlayer(0)) p->SetJoinOrder(reply.m_iJoinNumber);
}

void NetMatchMakerBase::JoinTask::OnJoinData(BitStream& stream)
{
    // Data is taken only in step 11, so a repeated message can't replace what step 12 is about to
    // deliver.
    if (m_iStep != 11) return;
    m_oJoinData.Rewind();
    const uint32_t start = stream.GetCursorByte();
    // Takes what lies past the read cursor: at byte 1 of a 301-byte message that is 300 bytes. A
    // cursor at or past the end gives 0 instead of wrapping, and the copy is capped at
    // kJoinDataCapacity.
    const uint32_t length = stream.GetByteLength() > start ? stream.GetByteLength() - start : 0;
    m_oJoinData.WriteBytes(stream.GetData() + start, int32_t(std::min(length, kJoinDataCapacity)));
    m_iStep = 12;
}

// Does more than answer: when the join can be aborted, this call also fails it with 13. It refuses
// before the start, during the wait for a leave, while the join data is delivered and once the
// join is over or failing.
bool NetMatchMakerBase::JoinTask::CanAbort()
{
    if (m_iStep == 0 || m_iStep == 1 || m_iStep == 12 || m_iStep == kIdle || m_iStep == kFailing ||
        m_iStep == kNeverStarted)
        return false;
    Fail(kFailJoin, 13);
    return true;
}

// --- Start, end, leave ---

void NetMatchMakerBase::StartTask::OnStart()
{
    // The host begins with step 0, which sends the start message to the others; other machines
    // skip it.
    m_iStep = m_pMatchMaker->IsHost() ? 0 : 1;
    m_pMatchMaker->SetState(kStateStarting);
}

void NetMatchMakerBase::StartTask::UpdateStep(float)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    switch (m_iStep) {
    case 0: {
        BitStream start(8);
        start.WriteByte(kMsgStart);
        m.SendToAll(start, kChannelMatch, 4, 2);
        m_iStep = 1;
        return;
    }
    case 1:
        m.GetSession()->SetPlaying();
        m_iStep = 2;
        return;
    case 2:
        // The game state waits until the session's reporting is no longer busy.
        if (m.GetSession()->IsReportingBusy()) return;
        m_iStep = 3;
        [[fallthrough]];
    case 3:
        if (GameSpy::CGS_System* s = GameSpy::CGS_System::GetInstance()) s->RequestUsageReport();
        m.SetState(kStateInGame);
        Stop();
        return;
    default: return;
    }
}

void NetMatchMakerBase::EndTask::OnStart()
{
    // A spectator goes straight to the last step and so never sets the session waiting.
    m_iStep = m_pMatchMaker->IsLocalSpectator() ? 8 : 4;
    m_pMatchMaker->SetState(kStateEnding);
}

void NetMatchMakerBase::EndTask::UpdateStep(float)
{
    switch (m_iStep) {
    case 4:
        m_pMatchMaker->GetSession()->SetWaiting();
        m_iStep = 5;
        return;
    case 5: m_iStep = 8; return;
    case 8:
        m_pMatchMaker->SetState(kStateEnded);
        Stop();
        return;
    default: return;
    }
}

void NetMatchMakerBase::LeaveTask::Init(int32_t state)
{
    // Ends a leave still under way before taking the new state. The state is passed in because
    // OnStart overwrites the match maker's own with kStateLeaving.
    Stop();
    m_iLeaveState = state;
    m_iStep = 0;
}

void NetMatchMakerBase::LeaveTask::OnStart()
{
    // A running create is finished first, an idle or failed match maker only needs the cleanup of
    // step 7, and other states go through the full disconnect and close.
    if (m_iLeaveState == kStateCreating && static_cast<NetSessionOperation&>(m_pMatchMaker->GetCreateTask()).IsRunning())
        m_iStep = 1;
    else if (m_iLeaveState == kStateIdle || m_iLeaveState == kStateFailed)
        m_iStep = 7;
    else
        m_iStep = 3;
    m_pMatchMaker->SetState(kStateLeaving);
}

void NetMatchMakerBase::LeaveTask::UpdateStep(float dt)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    switch (m_iStep) {
    case 1: {
        NetSessionOperation& create = static_cast<NetSessionOperation&>(m.GetCreateTask());
        create.Tick(dt);
        // Goes on to close the session, without the DisconnectAll of step 3.
        if (!create.IsRunning()) m_iStep = 5;
        return;
    }
    case 3:
        m.GetPeer()->DisconnectAll(false);
        m_iStep = 5;
        return;
    case 5:
        m.GetSession()->Close();
        m_iStep = 6;
        return;
    case 6:
        // The peer stays up until the session's closing report is done; only then is it stopped.
        if (m.GetSession()->IsReportingBusy()) return;
        m.GetPeer()->Stop(1000);
        m_iStep = 4;
        [[fallthrough]];
    case 4: {
        UGNetworkManager* manager = m.GetPeer()->GetNetworkManager();
        // Steps run 6, 4, 7 here. Cleanup waits until the network manager is no longer open; a
        // peer without a manager counts as closed.
        if (manager && manager->GetState() == AbstractNetworkManager::kOpen) return;
        m_iStep = 7;
        [[fallthrough]];
    }
    case 7: {
        // Read before the reset. If an operation waiting for this leave has already set its own
        // state, such as kStateCreating, that state is not replaced by idle.
        const int32_t s = m.GetState();
        m.ResetAfterMatch();
        if (s == kStateIdle || s == kStateLeaving || s == kStateFailed) m.SetState(kStateIdle);
        Stop();
        return;
    }
    default: return;
    }
}

// --- Search and quick join ---

NetMatchMakerBase::SearchTask::~SearchTask() { DeleteHostList(m_pHosts); }

void NetMatchMakerBase::SearchTask::Init(CGS_NetSessionQueryFormat* query, int32_t maxResults,
                                          CNetSearchCompleteCallback* callback, HostOrder order)
{
    m_pQuery = query;
    m_iMaxResults = maxResults;
    m_pCallback = callback;
    // The order is never null after this, so SortHosts always has one to use.
    m_pOrder = order ? order : &DefaultHostOrder;
    m_iStep = 0;
}

void NetMatchMakerBase::SearchTask::OnStart()
{
    m_iStep = FirstStep(m_pMatchMaker);
    m_pMatchMaker->SetState(kStateSearching);
    m_bCancel = false;
}

void NetMatchMakerBase::SearchTask::OnStop()
{
    m_iMaxResults = 0;
    // The search keeps the address of m_pHosts from Start, so it is reset before the list is
    // deleted.
    m_oSearch.Reset();
    m_iStep = kIdle;
    m_pQuery = nullptr;
    m_pCallback = nullptr;
    DeleteHostList(m_pHosts);
    m_pHosts = nullptr;
}

void NetMatchMakerBase::SearchTask::OnAbort()
{
    // A search runs only in step 3. The callback is not called on an abort.
    if (m_iStep != 3) return;
    m_oSearch.Cancel();
    DeleteHostList(m_pHosts);
    m_pHosts = nullptr;
}

void NetMatchMakerBase::SearchTask::OnFailed()
{
    m_oSearch.Cancel();
    m_pMatchMaker->ReportFailure(m_iResultCode, m_iResultSubcode);
    Stop();
}

void NetMatchMakerBase::SearchTask::UpdateStep(float dt)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    switch (m_iStep) {
    case 1:
    {
        // Stop clears the query, callback and count, so the arguments are copied before the search
        // is issued again.
        CGS_NetSessionQueryFormat* q = m_pQuery;
        CNetSearchCompleteCallback* cb = m_pCallback;
        const int32_t max = m_iMaxResults;
        const HostOrder order = m_pOrder;
        if (LeaveOver(&m, dt)) {
            Stop();
            m.SetStateSilently(kStateIdle);
            m.SearchSessions(q, max, cb, order);
        }
        return;
    }
    case 2:
        if (m_oSearch.Start(m_pQuery, m_iMaxResults, &m_pHosts, m.GetLocalPlayer()) != 1) {
            // The search's own error code becomes the subcode of the failure.
            Fail(kFailSearch, m_oSearch.GetErrorCode());
            return;
        }
        m_oTimeout.Start(0.0f, RangeTimer::kUp);
        m_iStep = 3;
        return;
    case 3: {
        // A cancel goes to step 4 rather than failing, so the callback still hears of it, with the
        // cancelled flag and no hosts.
        if (m_bCancel) {
            m_oSearch.Cancel();
            m_iStep = 4;
            break;
        }
        const int32_t poll = m_oSearch.Poll();
        if (poll == CGS_SessionSearch::kDone) {
            m_iStep = 4;
            break;
        }
        if (poll != CGS_SessionSearch::kRunning) {
            Fail(kFailSearch, m_oSearch.GetErrorCode());
            return;
        }
        if (m_oTimeout.Advance(dt)) {
            m_oTimeout.Stop();
            m_oSearch.Cancel();
            if (GameSpy::CGS_System* s = GameSpy::CGS_System::GetInstance()) s->FinishServerSearch();
            Fail(kFailSearch, m_oSearch.GetErrorCode());
        }
        return;
    }
    default: return;
    }
    // Step 4: the outcome to the caller.
    CNetSearchCompleteCallback* cb = m_pCallback;
    if (m_bCancel) {
        DeleteHostList(m_pHosts);
        m_pHosts = nullptr;
        if (cb) cb->OnSearchComplete(true, 0, nullptr);
    } else {
        CNetHostListBase* hosts = m_pHosts;
        // The list is handed to the callback, which owns it from here. The member is cleared
        // first, or OnStop would delete hosts the caller still holds.
        m_pHosts = nullptr;
        SortHosts(hosts, m_pOrder);
        if (cb)
            cb->OnSearchComplete(false, hosts ? int32_t(hosts->GetCount()) : 0, hosts);
        else
            DeleteHostList(hosts);
    }
    // The callback has run with the state still kStateSearching; idle follows it.
    m.SetState(kStateIdle);
    Stop();
}

NetMatchMakerBase::QuickJoinTask::~QuickJoinTask() { DeleteHostList(m_pHosts); }

void NetMatchMakerBase::QuickJoinTask::Init(CGS_NetSessionQueryFormat* query, HostOrder order)
{
    m_pQuery = query;
    m_pOrder = order ? order : &DefaultHostOrder;
    // A query naming both a host and a session looks for one particular match, which changes how
    // failures are told.
    m_bDirect = query && query->m_uiHostUid != 0 && query->m_uiSessionId != 0;
    m_iStep = 0;
}

void NetMatchMakerBase::QuickJoinTask::OnStart()
{
    m_iStep = FirstStep(m_pMatchMaker);
    m_uiIndex = 0;
    m_pMatchMaker->SetState(kStateQuickJoining);
    m_bCancel = false;
}

void NetMatchMakerBase::QuickJoinTask::OnStop()
{
    m_iStep = kIdle;
    m_uiIndex = 0;
    m_bDirect = m_bCancel = false;
    NetSessionOperation& join = static_cast<NetSessionOperation&>(m_pMatchMaker->GetJoinTask());
    // The join may still hold a host from m_pHosts, so it is stopped before that list is deleted
    // below.
    if (join.GetStep() != kIdle && join.GetStep() != kNeverStarted) join.Stop();
    m_oSearch.Reset();
    m_pQuery = nullptr;
    DeleteHostList(m_pHosts);
    m_pHosts = nullptr;
}

void NetMatchMakerBase::QuickJoinTask::OnFailed()
{
    m_pMatchMaker->ReportFailure(m_iResultCode, m_iResultSubcode);
    Stop();
}

void NetMatchMakerBase::QuickJoinTask::FailSearch(int32_t code)
{
    // Not finding the one match asked for is told as a failed join (13); other queries get the
    // given code with subcode 1.
    if (m_bDirect)
        Fail(kFailJoin, 13);
    else
        Fail(code, 1);
}

// Takes ownership of the list and goes past the search straight to joining. The list must not be
// empty, as step 6 takes the host at index 0 without looking at the count.
void NetMatchMakerBase::QuickJoinTask::TakeHosts(CNetHostListBase* hosts)
{
    DeleteHostList(m_pHosts);
    m_pHosts = hosts;
    SortHosts(m_pHosts, m_pOrder);
    m_uiIndex = 0;
    m_iStep = 6;
}

void NetMatchMakerBase::QuickJoinTask::UpdateStep(float dt)
{
    NetMatchMakerBase& m = *m_pMatchMaker;
    JoinTask& join = m.GetJoinTask();
    switch (m_iStep) {
    case 1:
    {
        CGS_NetSessionQueryFormat* q = m_pQuery;
        const HostOrder order = m_pOrder;
        if (LeaveOver(&m, dt)) {
            Stop();
            m.SetStateSilently(kStateIdle);
            m.QuickJoin(q, order);
        }
        return;
    }
    case 2:
        m.GetSession()->Reset();
        m.GetVoice().StartSession();
        if (m_oSearch.Start(m_pQuery, 20, &m_pHosts, m.GetLocalPlayer()) != 1) {
            FailSearch(kFailSearch);
            return;
        }
        m_oTimeout.Start(0.0f, RangeTimer::kUp);
        m_iStep = 3;
        return;
    case 3: {
        if (m_bCancel) {
            m_oSearch.Cancel();
            Fail(kFailQuickJoin, 2);
            return;
        }
        // Polled before the timeout is looked at, so hosts that arrive in the frame the time runs
        // out are still used. A finished search with an empty list takes the failure branch.
        const int32_t poll = m_oSearch.Poll();
        const bool timedOut = m_oTimeout.Advance(dt);
        if (poll == CGS_SessionSearch::kDone && m_pHosts && m_pHosts->GetCount() > 0) {
            m_oTimeout.Stop();
            SortHosts(m_pHosts, m_pOrder);
            m_uiIndex = 0;
            m_iStep = 6;
        } else if (poll != CGS_SessionSearch::kRunning || timedOut) {
            m_oTimeout.Stop();
            if (poll == CGS_SessionSearch::kRunning) m_oSearch.Cancel();
            // A search the service failed (its line lost) found nothing to say about the
            // matches: it is the search's failure, not "nobody to join".
            const bool searchFailed =
                poll != CGS_SessionSearch::kRunning && m_oSearch.GetState() == CGS_SessionSearch::kFailed;
            FailSearch(searchFailed ? kFailSearch : kFailQuickJoin);
        }
        return;
    }
    case 6:
        if (m_bCancel) {
            Fail(kFailQuickJoin, 2);
            return;
        }
        // The same join operation is set up afresh for each host, with the quick flag that keeps
        // its per-host failures unreported.
        join.Init(m_pHosts->GetHost(m_uiIndex), true);
        join.Start();
        m_iStep = 7;
        return;
    case 7:
        if (m_bCancel) {
            join.Abort();
            Fail(kFailQuickJoin, 2);
            return;
        }
        join.Tick(dt);
        if (join.IsRunning()) return;
        // The join stopped running but kept its failing step: this host is ruled out and nothing
        // was reported yet.
        if (join.GetStep() == kFailing) {
            const int32_t code = join.GetResultCode();
            const int32_t subcode = join.GetResultSubcode();
            join.Stop();
            // With three hosts, the third failure makes the index 3 and ends the quick join. A
            // direct query then passes on the join's own codes; others report that nobody could be
            // joined.
            if (++m_uiIndex >= m_pHosts->GetCount()) {
                if (m_bDirect)
                    Fail(code, subcode);
                else
                    Fail(kFailQuickJoin, 1);
            } else {
                m_iStep = 6;
            }
            return;
        }
        // The join has reported this failure and stopped itself, so it is not reported a second
        // time.
        if (m.GetState() == kStateFailed) {
            Stop();
            return;
        }
        Stop();
        return;
    default: return;
    }
}

} // namespace NET
