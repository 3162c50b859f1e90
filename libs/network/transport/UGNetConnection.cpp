// A link of the transport: handshake, closing, keep-alive, queues, fragments, datagrams
// within the budget, resends and acknowledgements.
#include "libs/network/transport/UGNetConnection.h"

#include <algorithm>
#include <new>
#include <utility>

#include "libs/network/base/BitStream.h"
#include "libs/network/transport/ConnectionControl.h"
#include "libs/network/transport/DatagramAssembler.h"
#include "libs/network/transport/LinkToken.h"
#include "libs/network/transport/SendWindow.h"
#include "libs/network/transport/TransportRandom.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace NET {

namespace {

constexpr uint32_t kHandshakeResendMs = 400;
constexpr uint32_t kDisconnectResendMs = 200;
constexpr uint64_t kPeerCloseDelayMs = 700;
constexpr uint64_t kImmediateExpiryMs = 400;
constexpr uint64_t kQueueExpiryMs = 5000;
constexpr uint64_t kFlushBudgetUs = 500;
constexpr uint32_t kSilenceSeconds = 10;
// A queued packet's record, its payload's owner count and the pool's own bookkeeping.
constexpr uint32_t kQueuedOverhead = uint32_t(sizeof(NetPacket)) + 40;

} // namespace

UGNetConnection::UGNetConnection(UGNetworkManager* manager)
    : m_pManager(manager),
      m_oBudget(manager ? manager->GetLimits().m_uiReceiveBudget : ReceiveBudget::kUnlimited,
                manager ? manager->GetLimits().m_uiAwaitedReserve : 0,
                manager ? &manager->GetLargeMessageRoom() : nullptr),
      m_uiControlSequence(TransportRandom::NextSequence()),
      m_uiSendCap(manager ? manager->GetLimits().m_uiSendCap : 0xFFFFFFFFu)
{
    BuildChannels();
}

uint32_t UGNetConnection::QueuedCost(const NetPacket& packet) { return packet.GetPayloadSize() + kQueuedOverhead; }

uint32_t UGNetConnection::MessageCost(uint32_t size)
{
    const uint32_t fragments = NetPacket::FragmentCountFor(size);
    return size + (fragments ? fragments : 1) * kQueuedOverhead;
}

void UGNetConnection::ClearQueues()
{
    for (PacketQueue& q : m_aQueues) q.clear();
    m_aImmediate.clear();
    m_aResend.clear();
    m_uiResendScan = 0;
    m_uiQueuedAcks = 0;
    m_uiQueuedBytes = 0;
    for (const std::unique_ptr<NetChannelBase>& c : m_aChannels)
        if (SendWindow* w = c->GetSendWindow()) w->Clear();
}

bool UGNetConnection::RefuseSend(bool droppable, uint32_t error)
{
    ++m_uiRefusedSends;
    if (!droppable && m_eState == kConnected) {
        ClearQueues();
        Drop(kDisconnectSendOverflow);
    }
    // After the drop, whose callbacks may send (and fail) in turn: the refusal is the last
    // error the sender reads.
    if (m_pManager) m_pManager->NoteSendRefused(error);
    return false;
}

UGNetConnection::~UGNetConnection() = default;

void UGNetConnection::BuildChannels()
{
    m_aChannels.clear();
    if (!m_pManager) return;
    for (const ChannelDescriptor& d : m_pManager->GetChannelDescriptors())
        m_aChannels.push_back(NetChannelBase::Create(d, m_pManager, &m_oAddress, &m_oBudget));
}

void UGNetConnection::Reset()
{
    m_oStats.Reset();
    m_oLimiter.Reset();
    ClearQueues();
    m_eStep = kStepNone;
    m_eRole = kNoRole;
    m_uiDisconnectFlag = 2;
    BuildChannels();
}

bool UGNetConnection::IsUsable() const
{
    return m_eState == kConnected || (m_bRelayed && m_eState == kConnecting);
}

uint32_t UGNetConnection::GetQueuedCount() const
{
    size_t held = 0;
    for (const std::unique_ptr<NetChannelBase>& c : m_aChannels)
        if (const SendWindow* w = c->GetSendWindow()) held += w->GetHeldCount();
    return uint32_t(m_aImmediate.size() + m_aQueues[0].size() + m_aQueues[1].size() + m_aQueues[2].size() + held);
}

uint32_t UGNetConnection::GetRefusedAheadCount() const
{
    uint32_t n = 0;
    for (const std::unique_ptr<NetChannelBase>& c : m_aChannels) n += c->GetRefusedAhead();
    return n;
}

void UGNetConnection::NotePeerControlSequence(uint32_t sequence, bool first)
{
    sequence %= kSequenceCount;
    if (first || m_uiPeerControlSequence == kUnsetSequence) {
        m_uiPeerControlSequence = sequence;
        return;
    }
    const int32_t d = SequenceDiff(sequence, m_uiPeerControlSequence);
    if (d >= 1 && d <= kControlReach) m_uiPeerControlSequence = sequence;
}

bool UGNetConnection::AcceptsToken(uint64_t token) const
{
    if (token == 0 || m_uiToken == 0) return false;
    if (token == m_uiToken) return true;
    if (m_eState != kConnecting) return false;
    if (m_eRole == kInitiator && m_eStep == kStepHelloSent) return LinkToken::SameOffer(token, m_uiToken);
    if (m_eRole == kResponder && m_eStep == kStepHelloAcceptedSent) return token == (m_uiToken & LinkToken::kHighHalf);
    return false;
}

bool UGNetConnection::AcceptClose(uint32_t sequence)
{
    sequence %= kSequenceCount;
    // A resent closing message carries the number of its first sending: distance 0.
    const int32_t d = m_uiPeerControlSequence == kUnsetSequence ? -1 : SequenceDiff(sequence, m_uiPeerControlSequence);
    if (d < 0 || d > kControlReach) {
        ++m_uiRefusedCloses;
        return false;
    }
    m_uiPeerControlSequence = sequence;
    return true;
}

void UGNetConnection::PopFront(PacketQueue& queue)
{
    if (queue.front().Header().m_uiPacketType == kPacketAck && m_uiQueuedAcks) --m_uiQueuedAcks;
    queue.pop_front();
}

bool UGNetConnection::IsReliableChannel(uint32_t channel) const
{
    return channel < m_aChannels.size() && m_aChannels[channel]->GetDescriptor().IsReliable();
}

uint32_t UGNetConnection::NextControlSequence()
{
    m_uiControlSequence = (m_uiControlSequence + 1) % kSequenceCount;
    return m_uiControlSequence;
}

bool UGNetConnection::MakeControl(NetPacket& out, uint32_t type, const BitStream& payload)
{
    NetPacketHeader h;
    h.m_uiChannel = kControlChannel;
    h.m_uiSequence = NextControlSequence();
    h.m_uiPacketType = type;
    h.m_uiQueueIndex = 0;
    out = NetPacket();
    out.Header() = h;
    return out.SetPayload(payload.GetData(), payload.GetByteLength(), NetPacket::kCopy);
}

bool UGNetConnection::MakeConnectionControl(NetPacket& out, uint8_t controlType, uint8_t result, const BitStream* data)
{
    const uint32_t extra = data ? data->GetByteLength() : 0;
    if (extra > ConnectionControl::kMaxData) return false;
    BitStream payload(ConnectionControl::kSize + extra);
    ConnectionControl c;
    c.m_uiType = controlType;
    c.m_uiResult = result;
    c.m_uiPeerId = m_pManager ? m_pManager->GetLocalPeerId() : 0;
    c.WriteTo(payload);
    if (extra) payload.WriteBytes(data->GetData(), int32_t(extra));
    return MakeControl(out, kPacketConnectionControl, payload);
}

bool UGNetConnection::SendControl(NetPacket& packet)
{
    packet.StartTimer();
    // A machine reached only through the mesh has no address to send to.
    if (m_oAddress.GetIp() == 0 || !m_pManager) return m_bRelayed;
    return m_pManager->SendControlPacket(packet, m_oAddress, this);
}

bool UGNetConnection::SendLinkControl(uint8_t message)
{
    BitStream payload;
    payload.WriteByte(message);
    NetPacket p;
    if (!MakeControl(p, kPacketLinkControl, payload)) return false;
    return SendControl(p);
}

int32_t UGNetConnection::Connect(const UGNetAddress& address, bool mesh, const BitStream* request)
{
    m_bRelayed = mesh;
    m_bToldEnd = false;
    m_oAddress = address;
    m_eRole = kInitiator;
    m_eState = kConnecting;
    m_eStep = kStepHelloSent;
    m_uiToken = LinkToken::MakeOffer(m_pManager ? m_pManager->DrawTokenHalf() : 1u);
    if (!MakeConnectionControl(m_oRequest, kControlRequest, 0, request) ||
        !MakeConnectionControl(m_oHello, kControlHello, 0, nullptr))
        return 0;
    return SendControl(m_oHello) ? 2 : 0;
}

int32_t UGNetConnection::AttachRelayed(const UGNetAddress& address)
{
    m_oAddress = address;
    SetConnected();
    m_bRelayed = true;
    return 1;
}

int32_t UGNetConnection::StartAsResponder()
{
    m_eRole = kResponder;
    m_eState = kConnecting;
    m_eStep = kStepHelloAcceptedSent;
    if (!MakeConnectionControl(m_oHelloAccepted, kControlHelloAccepted, 0, nullptr)) return 0;
    return SendControl(m_oHelloAccepted) ? 1 : 0;
}

void UGNetConnection::ResumeAsResponder(uint32_t answeredSequence)
{
    m_eRole = kResponder;
    m_eState = kConnecting;
    m_eStep = kStepHelloAcceptedSent;
    // The answer already sent carried answeredSequence: the next control packet follows it.
    m_uiControlSequence = (answeredSequence + kSequenceCount - 1) % kSequenceCount;
    MakeConnectionControl(m_oHelloAccepted, kControlHelloAccepted, 0, nullptr);
}

bool UGNetConnection::SendRequest()
{
    m_eStep = kStepRequestSent;
    return SendControl(m_oRequest);
}

bool UGNetConnection::SendResponse(const BitStream* reply)
{
    m_eStep = kStepResponseSent;
    if (!MakeConnectionControl(m_oResponse, kControlResponse, 0, reply)) return false;
    return SendControl(m_oResponse);
}

bool UGNetConnection::ResendResponse() { return SendControl(m_oResponse); }

bool UGNetConnection::ResendHelloAccepted() { return SendControl(m_oHelloAccepted); }

bool UGNetConnection::HandleResponse(const BitStream* reply, bool asInitiator)
{
    if (m_eState == kConnected) return true;
    if (m_eState == kDisconnected) return true;
    if ((m_eRole == kInitiator) != asInitiator) return false;
    SetConnected();
    if (m_pManager) m_pManager->ReportConnectionResult(GetPeerId(), reply, kConnectionAccepted, asInitiator);
    return true;
}

void UGNetConnection::SetConnected()
{
    m_eState = kConnected;
    m_eStep = kStepNone;
    for (NetPacket* p : {&m_oRequest, &m_oHello, &m_oResponse, &m_oHelloAccepted, &m_oDisconnectRequest}) p->SetResendCount(0);
    m_oStats.Reset();
    m_oLimiter.Reset();
    m_bRelayed = false;
    m_bEverConnected = true;
    m_bToldEnd = false;
}

int32_t UGNetConnection::Disconnect(bool force)
{
    m_uiDisconnectFlag = 0;
    if (force) {
        m_eState = kDisconnected;
        SendLinkControl(kLinkDisconnectConfirmed);
        return 1;
    }
    m_eState = kDisconnecting;
    BitStream payload;
    payload.WriteByte(kLinkDisconnectRequest);
    if (!MakeControl(m_oDisconnectRequest, kPacketLinkControl, payload)) return 0;
    return SendControl(m_oDisconnectRequest) ? 2 : 0;
}

bool UGNetConnection::Drop(EDisconnectionReason reason)
{
    if (m_eState == kConnecting && m_eRole == kInitiator) {
        Fail();
        return true;
    }
    if (m_bRelayed) return true;
    m_eState = kDisconnected;
    // A link that never came up was never reported to the owner: its end is not either.
    if (!m_bEverConnected) return true;
    // One datagram may hold several closes: the owner hears of the end once.
    if (m_bToldEnd) return true;
    if (m_pManager && !m_pManager->ReportDisconnection(GetPeerId(), reason)) {
        m_bRelayed = true;
        m_eState = kConnected;
        return true;
    }
    m_bToldEnd = true;
    return true;
}

void UGNetConnection::Fail()
{
    m_eState = kDisconnected;
    if (m_bToldEnd) return;
    m_bToldEnd = true;
    if (m_pManager) m_pManager->ReportConnectionResult(GetPeerId(), nullptr, kConnectionNoAnswer, true);
    if (m_bRelayed) m_eState = kConnected;
}

bool UGNetConnection::Enqueue(PacketQueue& queue, NetPacket&& packet)
{
    try {
        queue.push_back(std::move(packet));
    } catch (const std::bad_alloc&) {
        if (m_pManager) m_pManager->CountDroppedForMemory();
        return false;
    }
    return true;
}

bool UGNetConnection::Send(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode,
                           uint64_t destination, bool broadcast, uint64_t source)
{
    if (channel >= m_aChannels.size()) return false;
    const uint32_t size = stream.GetByteLength();
    const uint32_t fragments = NetPacket::FragmentCountFor(size);
    if (fragments == 0) return false;
    NetChannelBase& c = *m_aChannels[channel];
    const ChannelDescriptor& d = c.GetDescriptor();
    if (mode == kModeDefault) mode = d.m_uiDefaultMode;
    if (queue == kQueueDefault) queue = d.m_uiDefaultQueue;
    if (mode == kModeImmediate) queue = 0;
    if (queue > 2) queue = 2;
    const bool droppable = !(d.IsReliable() || mode == kModeNeverDropped);

    NetPacketHeader h;
    h.m_uiChannel = channel;
    h.m_uiPacketType = kPacketData;
    h.m_uiQueueIndex = queue;
    if (d.m_uiAppendix == 1) {
        if (source) {
            h.m_uiKind = kKindRelayed;
            h.m_bHasSource = true;
            h.m_uiSourceId = source;
        }
    } else if (destination && destination != GetPeerId()) {
        h.m_uiKind = kKindRelayed;
        h.m_bHasDestination = true;
        h.m_uiDestinationId = destination;
    } else if (broadcast) {
        h.m_uiKind = kKindBroadcastRequest;
    } else if (source) {
        h.m_uiKind = kKindRelayed;
        h.m_bHasSource = true;
        h.m_uiSourceId = source;
    }
    if (m_bRelayed && m_pManager) {
        if (!h.m_bHasSource) h.m_uiSourceId = m_pManager->GetLocalPeerId();
        if (!h.m_bHasDestination) h.m_uiDestinationId = GetPeerId();
    }
    // Every payload is copied before any sequence number is taken: a message that cannot be
    // queued whole must leave no gap in the channel's numbering, or an ordered receiver
    // would wait for it for ever.
    const uint32_t cost = MessageCost(size);
    // A message that may be dropped leaves the last quarter of the queue's room to those that
    // may not: states sent faster than the link carries them would otherwise fill it, and the
    // next message that must go would find no room and end the link.
    const uint32_t reserve = droppable ? m_uiSendCap / 4 : 0;
    // One that could never fit is the caller's mistake, not the link's: refused, the link
    // stays.
    if (cost > m_uiSendCap) {
        ++m_uiRefusedSends;
        if (m_pManager) m_pManager->NoteSendRefused(AbstractNetworkManager::kErrorMessageTooLarge);
        return false;
    }
    if (!HasRoomFor(cost + reserve)) return RefuseSend(droppable, AbstractNetworkManager::kErrorSendQueueFull);
    const uint8_t* data = stream.GetData();
    NetPacket single;
    std::vector<NetPacket, LockedHeapAllocator<NetPacket>> many;
    if (fragments > 1) {
        try {
            many.resize(fragments);
        } catch (const std::bad_alloc&) {
            if (m_pManager) m_pManager->CountDroppedForMemory();
            return RefuseSend(droppable, AbstractNetworkManager::kErrorNoMemory);
        }
    }
    NetPacket* parts = fragments > 1 ? many.data() : &single;
    for (uint32_t i = 0; i < fragments; ++i) {
        NetPacket& p = parts[i];
        p.Header() = h;
        uint32_t partSize = size;
        const uint8_t* part = data;
        if (fragments > 1) {
            p.Header().m_bHasFragmentInfo = true;
            p.Header().m_uiFragmentCount = uint8_t(fragments);
            p.Header().m_uiFragmentIndex = uint8_t(i);
            part = data + size_t(i) * kFragmentSize;
            partSize = std::min(kFragmentSize, size - i * kFragmentSize);
        }
        if (!p.SetPayload(part, partSize, NetPacket::kCopy)) {
            if (m_pManager) m_pManager->CountDroppedForMemory();
            return RefuseSend(droppable, AbstractNetworkManager::kErrorNoMemory);
        }
        p.SetDroppable(droppable);
    }
    const bool immediate = mode == kModeImmediate && fragments == 1;
    PacketQueue& target = immediate ? m_aImmediate : m_aQueues[queue];
    // Packets of acknowledged channels wait in their window until it has room for them.
    SendWindow* window = c.GetSendWindow();
    const uint32_t firstSequence = c.PeekNextSequence();
    uint32_t queued = 0;
    try {
        for (; queued < fragments; ++queued) {
            NetPacket& p = parts[queued];
            p.Header().m_uiSequence = c.NextSequence();
            p.StartTimer();
            if (window) window->GetHeld().push_back({std::move(p), immediate});
            else target.push_back(std::move(p));
        }
    } catch (const std::bad_alloc&) {
        for (uint32_t k = 0; k < queued; ++k) {
            if (window) window->GetHeld().pop_back();
            else target.pop_back();
        }
        c.SetNextSendSequence(firstSequence);
        if (m_pManager) m_pManager->CountDroppedForMemory();
        return RefuseSend(droppable, AbstractNetworkManager::kErrorNoMemory);
    }
    m_uiQueuedBytes += cost;
    if (window) ReleaseHeld(*window);
    return true;
}

void UGNetConnection::ReleaseHeld(SendWindow& window)
{
    SendWindow::HeldQueue& held = window.GetHeld();
    while (!held.empty() && window.HasRoomFor(held.front().packet.Header().m_uiSequence)) {
        SendWindow::Held& h = held.front();
        const uint32_t sequence = h.packet.Header().m_uiSequence;
        PacketQueue& target = h.immediate ? m_aImmediate : m_aQueues[std::min<uint32_t>(h.packet.Header().m_uiQueueIndex, 2)];
        // Without room in the pool the packet stays held and is released by a later flush.
        if (!Enqueue(target, std::move(h.packet))) return;
        window.Release(sequence);
        held.pop_front();
    }
}

void UGNetConnection::ReleaseAllHeld()
{
    for (const std::unique_ptr<NetChannelBase>& c : m_aChannels)
        if (SendWindow* w = c->GetSendWindow()) ReleaseHeld(*w);
}

bool UGNetConnection::Forward(const NetPacket& packet, uint64_t destination, uint64_t source)
{
    NetPacket copy;
    if (!copy.DeepCopy(packet)) {
        if (m_pManager) m_pManager->CountDroppedForMemory();
        return false;
    }
    const bool wasForwarded = packet.IsForwarded();
    NetPacketHeader& h = copy.Header();
    h.m_uiKind = kKindForwarded;
    h.m_uiSourceId = source;
    h.m_uiDestinationId = destination;
    if (wasForwarded) {
        h.m_bHasSource = true;
        h.m_bHasDestination = destination != GetPeerId();
    } else {
        h.m_bHasSource = false;
        h.m_bHasDestination = true;
    }
    copy.SetResendCount(0);
    copy.StartTimer();
    const uint32_t cost = QueuedCost(copy);
    // Passing on is best effort: past the cap the copy is dropped, as a lost datagram.
    if (!HasRoomFor(cost)) {
        ++m_uiRefusedSends;
        return false;
    }
    if (!Enqueue(m_aQueues[1], std::move(copy))) return false;
    m_uiQueuedBytes += cost;
    return true;
}

void UGNetConnection::SendAck(uint32_t channel, uint32_t sequence)
{
    if (m_uiQueuedAcks >= kMaxQueuedAcks) return;
    NetPacketHeader h;
    h.m_uiChannel = channel;
    h.m_uiSequence = sequence;
    h.m_uiPacketType = kPacketAck;
    h.m_uiQueueIndex = 0;
    NetPacket ack;
    ack.Header() = h;
    ack.StartTimer();
    // Past the cap the acknowledgement is left out: the packet is acknowledged when it
    // comes again.
    const uint32_t cost = QueuedCost(ack);
    if (!HasRoomFor(cost)) return;
    if (!Enqueue(m_aQueues[0], std::move(ack))) return;
    ++m_uiQueuedAcks;
    m_uiQueuedBytes += cost;
}

void UGNetConnection::OnAck(const NetPacket& packet)
{
    const uint32_t channel = packet.Header().m_uiChannel;
    if (channel >= m_aChannels.size() || packet.GetPayloadSize() != 0) return;
    m_oStats.OnAckReceived();
    if (m_pManager) m_pManager->GetManagerStatistics().OnAckReceived();
    // The window finds the packet in the resend queue without walking it.
    SendWindow* window = m_aChannels[channel]->GetSendWindow();
    NetPacket* entry = window ? window->Acknowledge(packet.Header().m_uiSequence) : nullptr;
    if (!entry) return;
    entry->Header().m_uiPacketType = kPacketUnset;
    if (entry != &m_aResend.front()) return;
    size_t trimmed = 0;
    while (!m_aResend.empty() && m_aResend.front().Header().m_uiPacketType == kPacketUnset) {
        Unqueue(QueuedCost(m_aResend.front()));
        m_aResend.pop_front();
        ++trimmed;
    }
    m_uiResendScan = m_uiResendScan > trimmed ? m_uiResendScan - trimmed : 0;
}

bool UGNetConnection::HandlePacket(const NetPacket& packet)
{
    const uint32_t type = packet.Header().m_uiPacketType;
    if (packet.IsForwarded() && (type == kPacketConnectionControl || type == kPacketLinkControl)) return false;
    if (type == kPacketAck) {
        OnAck(packet);
        return true;
    }
    if (type == kPacketLinkControl) {
        HandleLinkControl(packet);
        return true;
    }
    if (type != kPacketData) return true;
    if (!IsUsable()) return true;
    const uint32_t channel = packet.Header().m_uiChannel;
    if (channel >= m_aChannels.size()) return true;
    m_oStats.OnPacketReceived();
    const uint32_t refusedBefore = m_oBudget.GetRefusedCount();
    const int32_t result = m_aChannels[channel]->Receive(packet);
    if (m_oBudget.GetRefusedCount() != refusedBefore && m_pManager) m_pManager->CountRefusedOverBudget();
    if (result != NetChannelBase::kRejected && IsReliableChannel(channel)) SendAck(channel, packet.Header().m_uiSequence);
    return true;
}

void UGNetConnection::UpdateRtt(uint32_t rttMs)
{
    m_oStats.AddRoundTrip(rttMs);
    if (m_pManager) m_pManager->GetManagerStatistics().AddRoundTrip(rttMs);
    m_oLimiter.AdjustRate(m_oStats.GetPingInterval(), m_oStats.GetTotals().m_fLossRate);
    m_oStats.SetByteRate(m_oLimiter.GetByteRate());
}

void UGNetConnection::HandleLinkControl(const NetPacket& packet)
{
    if (packet.GetPayloadSize() < 1 || !packet.GetPayload()) return;
    BitStream s(packet.GetPayload(), packet.GetPayloadSize());
    const uint8_t message = s.ReadByte();
    const uint32_t sequence = packet.Header().m_uiSequence;
    if (message <= kLinkDisconnectConfirmed) {
        if (!AcceptClose(sequence)) return;
    } else if (message <= kLinkStatisticsReport) {
        NotePeerControlSequence(sequence, false);
    }
    switch (message) {
    case kLinkDisconnectRequest:
        m_eState = kDisconnecting;
        m_uiDisconnectFlag = 1;
        SendLinkControl(kLinkDisconnectConfirmed);
        break;
    case kLinkDisconnect:
        if (m_eState == kDisconnecting && m_uiDisconnectFlag == 0) {
            m_eState = kDisconnected;
            Drop(kDisconnectClosed);
        }
        break;
    case kLinkDisconnectConfirmed:
        m_eState = kDisconnected;
        Drop(kDisconnectClosed);
        break;
    case kLinkPing: {
        if (m_eState != kConnected || packet.GetPayloadSize() < kPingSize) break;
        s.ReadInt32Bits(11);
        const uint32_t peerTime = uint32_t(s.ReadInt32());
        const uint32_t peerSent = uint32_t(s.ReadInt32());
        m_oStats.EstimateLoss(peerTime, peerSent);
        BitStream pong;
        pong.WriteByte(kLinkPong);
        pong.WriteInt32Bits(int32_t(packet.Header().m_uiSequence), 11);
        pong.WriteUInt32(peerTime);
        pong.WriteUInt32(0);
        pong.AlignForWrite();
        NetPacket p;
        if (MakeControl(p, kPacketLinkControl, pong)) SendControl(p);
        break;
    }
    case kLinkPong: {
        if (m_eState != kConnected || packet.GetPayloadSize() < kPongSize) break;
        s.ReadInt32Bits(11);
        const uint32_t echoed = uint32_t(s.ReadInt32());
        const uint32_t now = m_oStats.GetNowMs();
        // An echo of a time not yet reached is no answer to a ping of ours.
        if (echoed > now) break;
        UpdateRtt(now - echoed);
        break;
    }
    default:
        // Statistics reports carry nothing the receiver uses; other values are unknown.
        break;
    }
}

NetPacket* UGNetConnection::PickNextPacket(uint32_t room, PacketQueue*& from)
{
    if (!m_aImmediate.empty() && m_aImmediate.front().GetWireSize() <= room) {
        from = &m_aImmediate;
        return &m_aImmediate.front();
    }
    // Queue 0 with probability 4/7, 1 with 18/49, 2 with 3/49; no queue starves.
    uint32_t start = 2;
    for (uint32_t i = 0; i < 3; ++i) {
        if (TransportRandom::Next() % 7 < 7 - (1u << (2 - i)) + 1) {
            start = i;
            break;
        }
    }
    for (uint32_t k = 0; k < 3; ++k) {
        PacketQueue& q = m_aQueues[(start + k) % 3];
        if (!q.empty() && q.front().GetWireSize() <= room) {
            from = &q;
            return &q.front();
        }
    }
    return nullptr;
}

NetPacket* UGNetConnection::NextDueResend(uint32_t room)
{
    // One pass over the queue per flush: the scan goes on from where the last datagram left
    // it. A due packet too big for what is left of this datagram heads the next one.
    for (; m_uiResendScan < m_aResend.size(); ++m_uiResendScan) {
        NetPacket& p = m_aResend[m_uiResendScan];
        ++m_uiResendExamined;
        if (p.Header().m_uiPacketType == kPacketUnset || !p.IsResendDue()) continue;
        if (p.GetWireSize() > room) return nullptr;
        ++m_uiResendScan;
        return &p;
    }
    return nullptr;
}

bool UGNetConnection::WritePacket(NetPacket& packet, bool resend, uint32_t& room)
{
    const bool ack = packet.Header().m_uiPacketType == kPacketAck;
    UGNetworkManager* m = m_pManager;
    if (ack) {
        m_oStats.OnAckSent();
        if (m) m->GetManagerStatistics().OnAckSent();
    } else {
        m_oStats.OnDataPacketSent();
        if (m) m->GetManagerStatistics().OnDataPacketSent();
    }
    uint32_t delay;
    if (m_bRelayed) {
        RouteInfo route;
        const uint64_t local = m ? m->GetLocalPeerId() : 0;
        if (packet.IsForwarded()) {
            const uint64_t to = packet.Header().m_uiDestinationId ? packet.Header().m_uiDestinationId : GetPeerId();
            if (m) m->RequestRoute(to, packet.Header().m_uiSourceId, 0, route);
        } else if (m) {
            m->RequestRoute(GetPeerId(), local, 0, route);
        }
        delay = uint32_t(std::clamp(route.m_iCost, 100, 5000));
        if (route.m_uiNextHop && m) {
            SharedHandle<UGNetConnection> hop = m->FindConnectionByPeerId(route.m_uiNextHop);
            if (hop && hop.Get() != this) {
                room = room > packet.GetWireSize() ? room - packet.GetWireSize() : 0;
                hop->Forward(packet, GetPeerId(), local);
            }
        }
    } else {
        m->GetAssembler().Add(packet, packet.UsesAppendix(m->GetChannelDescriptors().data(),
                                                          uint32_t(m->GetChannelDescriptors().size())));
        room = m->GetAssembler().GetRoom();
        delay = m_oStats.GetRetransmitTimeout();
    }
    const uint32_t channel = packet.Header().m_uiChannel;
    if (channel == kControlChannel || packet.IsForwarded()) return false;
    if (!IsReliableChannel(channel) || packet.Header().m_uiPacketType != kPacketData) return false;
    if (packet.GetResendCount() > 1) delay *= 2;
    packet.StartResendTimer(delay);
    // The packet keeps its resend timer as it moves into the resend queue.
    if (resend) return true;
    const uint32_t sequence = packet.Header().m_uiSequence;
    SendWindow* window = m_aChannels[channel]->GetSendWindow();
    if (!Enqueue(m_aResend, std::move(packet))) {
        if (window) window->Forget(sequence);
        return false;
    }
    if (window) window->Track(sequence, &m_aResend.back());
    return true;
}

int32_t UGNetConnection::Flush()
{
    ReleaseAllHeld();
    m_oStats.SetPacketsQueued(GetQueuedCount());
    m_oStats.SetResendQueueLength(uint32_t(m_aResend.size()));
    if (GetQueuedCount() == 0 && m_aResend.empty()) return 1;
    int32_t datagrams = m_oLimiter.GetDatagramAllowance();
    int32_t bytes = m_oLimiter.GetByteAllowance();
    if (datagrams <= 0 || bytes <= 0 || !m_pManager) return 2;
    WallTimer clock;
    DatagramAssembler& a = m_pManager->GetAssembler();
    BitStream& send = m_pManager->GetSendStream();
    a.Begin(send, m_uiToken);
    uint32_t room = a.GetRoom();
    // A relayed link's packets leave through other connections: only its share is counted.
    uint32_t relayedUsed = 0;
    bool written = false;
    m_uiResendScan = 0;
    auto finish = [&]() -> bool {
        if (!written) return true;
        uint32_t size;
        if (m_bRelayed) {
            size = relayedUsed;
            relayedUsed = 0;
            m_oLimiter.OnSent(size, 1);
        } else {
            size = a.Finish();
            if (!m_pManager->SendDatagram(send.GetData(), size, m_oAddress, this)) return false;
            m_oLimiter.OnSent(size, 1);
        }
        datagrams -= 1;
        bytes -= int32_t(size);
        a.Begin(send, m_uiToken);
        room = a.GetRoom();
        written = false;
        return true;
    };
    while (datagrams > 0 && bytes > 0) {
        if (NetPacket* due = NextDueResend(room)) {
            due->SetResendCount(uint8_t(std::min(255, due->GetResendCount() + 1)));
            if (due->GetResendCount() > kMaxDataResends) {
                if (!m_bRelayed) {
                    Drop(kDisconnectTimeout);
                    return 1;
                }
            }
            const uint32_t before = room;
            WritePacket(*due, true, room);
            relayedUsed += before - room;
            written = true;
            m_oStats.OnPacketResent();
            m_pManager->GetManagerStatistics().OnPacketResent();
            continue;
        }
        PacketQueue* from = nullptr;
        if (NetPacket* next = PickNextPacket(room, from)) {
            NetPacket p = std::move(*next);
            PopFront(*from);
            const uint32_t before = room;
            const uint32_t cost = QueuedCost(p);
            if (!WritePacket(p, false, room)) Unqueue(cost);
            relayedUsed += before - room;
            written = true;
            continue;
        }
        if (!written) break;
        if (!finish()) return 0;
        if (clock.GetElapsedMicroseconds() > kFlushBudgetUs) break;
    }
    if (!finish()) return 0;
    return GetQueuedCount() ? 2 : 1;
}

void UGNetConnection::DropExpired()
{
    auto expire = [this](PacketQueue& q, uint64_t ms) {
        while (!q.empty() && q.front().IsDroppable() && q.front().GetAgeMs() > ms) {
            Unqueue(QueuedCost(q.front()));
            PopFront(q);
            m_oStats.OnPacketExpired();
        }
    };
    expire(m_aImmediate, kImmediateExpiryMs);
    for (PacketQueue& q : m_aQueues) expire(q, kQueueExpiryMs);
}

int32_t UGNetConnection::UpdateHandshake()
{
    auto retry = [this](NetPacket& stored, uint32_t limit, bool& failed) {
        if (stored.GetAgeMs() <= kHandshakeResendMs) return;
        if (stored.GetResendCount() >= limit) {
            failed = true;
            return;
        }
        stored.SetResendCount(uint8_t(stored.GetResendCount() + 1));
        if (!SendControl(stored)) failed = true;
    };
    bool failed = false;
    if (m_eRole == kInitiator && m_eStep == kStepHelloSent) {
        retry(m_oHello, kMaxHelloResends, failed);
    } else if (m_eRole == kInitiator && m_eStep == kStepRequestSent) {
        retry(m_oRequest, kMaxHandshakeResends, failed);
    } else if (m_eRole == kResponder && m_eStep == kStepHelloAcceptedSent) {
        retry(m_oHelloAccepted, kMaxHandshakeResends, failed);
        if (failed) {
            m_eState = m_bRelayed ? kConnected : kDisconnected;
            return 1;
        }
        return 2;
    } else {
        return 2;
    }
    if (!failed) return 2;
    Fail();
    return 1;
}

int32_t UGNetConnection::UpdateClosing()
{
    if (m_uiDisconnectFlag == 1) {
        if (m_oCreation.GetElapsedMilliseconds() < kPeerCloseDelayMs) return 2;
        Drop(kDisconnectClosed);
        return 1;
    }
    if (m_oDisconnectRequest.GetAgeMs() <= kDisconnectResendMs) return 2;
    if (m_oDisconnectRequest.GetResendCount() >= kMaxDisconnectResends) {
        m_eState = kDisconnected;
        Drop(kDisconnectClosed);
        return 1;
    }
    m_oDisconnectRequest.SetResendCount(uint8_t(m_oDisconnectRequest.GetResendCount() + 1));
    SendControl(m_oDisconnectRequest);
    return 2;
}

int32_t UGNetConnection::Update()
{
    m_oLimiter.Advance();
    m_oStats.Tick();
    switch (m_eState) {
    case kConnecting:
        if (m_bRelayed) DropExpired();
        return UpdateHandshake();
    case kConnected:
        if (m_bRelayed) {
            DropExpired();
            return 1;
        }
        if (m_oStats.SecondsSinceReceive() >= kSilenceSeconds) {
            Drop(kDisconnectTimeout);
            return 1;
        }
        DropExpired();
        if (m_oStats.IsPingDue()) {
            BitStream ping;
            ping.WriteByte(kLinkPing);
            ping.WriteInt32Bits(0, 11);
            ping.WriteUInt32(m_oStats.GetNowMs());
            ping.WriteUInt32(m_oStats.GetTotals().m_uiDatagramsSent);
            ping.AlignForWrite();
            NetPacket p;
            if (MakeControl(p, kPacketLinkControl, ping)) SendControl(p);
            m_oStats.MarkPing();
        }
        if (m_oStats.IsReportDue()) {
            BitStream report;
            report.WriteByte(kLinkStatisticsReport);
            m_oStats.GetLastSecond().WriteTo(report);
            NetPacket p;
            if (MakeControl(p, kPacketLinkControl, report) && HasRoomFor(QueuedCost(p))) {
                p.Header().m_uiQueueIndex = 1;
                p.StartTimer();
                const uint32_t cost = QueuedCost(p);
                if (Enqueue(m_aQueues[1], std::move(p))) m_uiQueuedBytes += cost;
            }
            m_oStats.MarkReport();
        }
        return 1;
    case kDisconnecting:
        return UpdateClosing();
    default:
        return 1;
    }
}

} // namespace NET
