// The UDP transport's manager: life cycle, connections, the control packets, routing and
// the owner's callbacks. A datagram belongs to a link only when it carries the link's
// token; a peer id named in a packet is checked against the machine that really sent it
// before it is believed.
#include "libs/network/transport/UGNetworkManager.h"

#include <new>
#include <utility>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/transport/ConnectionControl.h"
#include "libs/network/transport/DatagramReader.h"
#include "libs/network/transport/LinkToken.h"
#include "libs/network/transport/NetPacket.h"

namespace NET {

namespace {

constexpr uint32_t kWatchdogSeconds = 5;

} // namespace

UGNetworkManager::UGNetworkManager() : m_oSendStream(DatagramReader::kMaxDatagramSize), m_oControlStream(1100) {}

UGNetworkManager::~UGNetworkManager() { Shutdown(0); }

bool UGNetworkManager::Initialise(const NetworkCallbacks* callbacks, const std::vector<ChannelDescriptor>& descriptors,
                                  const NetworkLimits* limits)
{
    if (m_eState == kError) {
        m_uiLastError = kErrorState;
        return false;
    }
    if (m_eState != kUninitialised) return true;
    m_oCallbacks = callbacks ? *callbacks : NetworkCallbacks();
    m_oLimits = limits ? *limits : NetworkLimits();
    m_aDescriptors.clear();
    // The descriptor at index i carries id i; channel 7 is the transport's own.
    for (size_t i = 0; i < descriptors.size() && i < kControlChannel; ++i) {
        m_aDescriptors.push_back(descriptors[i]);
        m_aDescriptors.back().m_uiChannelId = uint32_t(i);
    }
    if (!Startup()) return false;
    m_eState = kInitialised;
    return true;
}

bool UGNetworkManager::Open(uint32_t maxConnections, uint16_t port, uint64_t localPeerId)
{
    if (m_eState == kOpen) return true;
    if (m_eState != kInitialised) {
        m_uiLastError = kErrorState;
        return false;
    }
    m_uiMaxConnections = maxConnections;
    m_aConnections.clear();
    m_aHalfOpen.clear();
    m_oLocal.SetPort(port);
    m_oLocal.SetPeerId(localPeerId);
    if (!OpenSocket()) {
        m_eState = kError;
        return false;
    }
    m_oStats.Reset();
    m_oWatchdog.Restart();
    m_eState = kOpen;
    return true;
}

bool UGNetworkManager::OpenSocket()
{
    m_oLocal.SetIp(m_bBindIpSet ? m_uiBindIp : UGNetAddress::GetLocalIp());
    if (!m_oSocket.Open(m_oLocal)) return false;
    m_oLocal.SetPort(m_oSocket.GetBoundPort());
    return true;
}

bool UGNetworkManager::CloseSocket()
{
    m_oSocket.Close();
    return true;
}

bool UGNetworkManager::ResetSocket()
{
    m_oSocket.Reset();
    return true;
}

int32_t UGNetworkManager::CloseConnections(bool force)
{
    const int32_t r = DisconnectConnections(force);
    if (r == 1) {
        m_eState = kInitialised;
        m_aConnections.clear();
        m_aHalfOpen.clear();
        m_uiMaxConnections = 0;
        CloseSocket();
    } else if (r == 2) {
        m_eState = kClosing;
    } else {
        m_eState = kError;
    }
    return r;
}

int32_t UGNetworkManager::Close(uint32_t timeoutMs)
{
    switch (m_eState) {
    case kError:
        DisconnectAll(true);
        return 1;
    case kUninitialised:
    case kInitialised:
        return 1;
    case kOpen:
        m_oCloseTimer.StartMilliseconds(timeoutMs);
        return CloseConnections(timeoutMs == 0);
    case kClosing:
        if (timeoutMs == 0) return CloseConnections(true);
        if (timeoutMs < m_oCloseTimer.GetRemainingMilliseconds()) m_oCloseTimer.StartMilliseconds(timeoutMs);
        return 2;
    }
    return 1;
}

int32_t UGNetworkManager::Shutdown(uint32_t timeoutMs)
{
    if (m_eState == kError) {
        m_uiLastError = kErrorState;
        return 0;
    }
    const int32_t r = Close(timeoutMs);
    if (m_eState != kInitialised) return r;
    m_aDescriptors.clear();
    if (!Cleanup()) {
        m_eState = kError;
        return 0;
    }
    m_eState = kUninitialised;
    return 1;
}

bool UGNetworkManager::Reset()
{
    switch (m_eState) {
    case kUninitialised: return false;
    case kInitialised: return true;
    case kOpen:
    case kClosing:
        if (Close(0) == 1) return true;
        break;
    default: break;
    }
    if (m_aDescriptors.empty()) {
        m_eState = kUninitialised;
        return false;
    }
    m_aConnections.clear();
    m_aHalfOpen.clear();
    m_uiMaxConnections = 0;
    m_eState = kInitialised;
    CloseSocket();
    return ResetSocket();
}

int32_t UGNetworkManager::PortReceive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length)
{
    if (m_pPort) return m_pPort->Receive(buffer, size, from, length);
    return m_oSocket.Receive(buffer, size, from, length);
}

int32_t UGNetworkManager::ReceiveAll()
{
    if (m_eState == kUninitialised || m_eState == kInitialised) return 1;
    if (m_eState == kError) return 0;
    WallTimer clock;
    int32_t result = 1;
    // Refusals read in one update at most: each is the socket's word on one datagram sent.
    constexpr uint32_t kMostRefusals = 64;
    uint32_t refusals = 0;
    for (;;) {
        UGNetAddress from;
        uint32_t length = 0;
        const int32_t r = PortReceive(m_aReceiveBuffer, sizeof m_aReceiveBuffer, from, length);
        if (r == UdpSocket::kReceiveRefused) {
            // A refusal names no link token: anyone on the path can forge one. A link that
            // came up counts it as a lost datagram, ended by it only once the peer has been
            // silent a while too; an attempt whose hello is refused fails, and a half-open
            // link to a port that refuses is forgotten quietly. The datagrams behind it are
            // read on, so that a refusal a frame cannot starve the link.
            if (SharedHandle<UGNetConnection> c = FindConnection(from)) {
                if (!c->WasEverConnected() || c->NotePortRefusal()) c->Drop(kDisconnectRefused);
            } else if (SharedHandle<UGNetConnection> h = FindHalfOpen(from)) h->SetState(AbstractNetConnection::kDisconnected);
            if (++refusals >= kMostRefusals) break;
            continue;
        }
        if (r != UdpSocket::kReceiveOk) {
            m_uiLastError = kErrorSocket;
            m_eState = kError;
            result = 0;
            break;
        }
        if (length == 0) break;
        ProcessDatagram(m_aReceiveBuffer, length, from);
        // Checked after the datagram, so that the one taken is handled, not lost; the rest
        // wait in the socket for the next update.
        if (clock.GetElapsedMicroseconds() >= m_oLimits.m_uiReceiveTimeLimit) {
            result = 2;
            break;
        }
    }
    m_oStats.Tick();
    if (m_aConnections.empty()) {
        m_oWatchdog.Restart();
    } else if (m_oWatchdog.GetElapsedSeconds() >= kWatchdogSeconds) {
        m_oWatchdog.Restart();
        if (m_oCallbacks.m_pCriticalSituation) (*m_oCallbacks.m_pCriticalSituation)(kCriticalSilence);
    }
    return result;
}

bool UGNetworkManager::ProcessDatagram(const uint8_t* bytes, uint32_t length, const UGNetAddress& sender)
{
    if (!DatagramReader::IsTransportDatagram(bytes, length)) {
        if (m_oCallbacks.m_pRawDatagram) (*m_oCallbacks.m_pRawDatagram)(&sender, bytes, length);
        return true;
    }
    // The token first: a datagram no link takes is read no further, unless it may open one
    // (a hello's offer) or belongs to none (0: discovery).
    Arrival arrival;
    arrival.token = DatagramReader::ReadToken(bytes);
    SharedHandle<UGNetConnection> connection = FindLink(sender, arrival.token);
    SharedHandle<UGNetConnection> existing;
    if (!connection) {
        if (arrival.token != 0 && !LinkToken::IsOffer(arrival.token)) {
            // A whole token no link holds: a request bringing back a hello's answer, or nothing.
            if (!LinkToken::IsComplete(arrival.token) || !MayBeHelloAnswer(sender, arrival.token, arrival.answeredEpoch)) {
                if (LinkToken::IsComplete(arrival.token)) ++m_uiForgedAnswers;
                ++m_uiRefusedTokens;
                return true;
            }
            arrival.answered = true;
        }
        existing = FindConnection(sender);
        arrival.existing = existing.Get();
    }
    DatagramReader reader;
    switch (reader.Open(bytes, length, m_aDescriptors.data(), uint32_t(m_aDescriptors.size()))) {
    case DatagramReader::kForeign:
        if (m_oCallbacks.m_pRawDatagram) (*m_oCallbacks.m_pRawDatagram)(&sender, bytes, length);
        return true;
    case DatagramReader::kBadChecksum: return true;
    case DatagramReader::kMalformed:
        ++m_uiMalformed;
        return true;
    case DatagramReader::kValid: break;
    }
    if (connection) {
        connection->GetStatistics().OnDatagramReceived(length);
        m_oWatchdog.Restart();
    }
    m_oStats.OnDatagramReceived(length);
    NetPacket packet;
    while (reader.Next(packet)) HandlePacket(packet, sender, connection.Get(), arrival);
    return true;
}

SharedHandle<UGNetConnection> UGNetworkManager::FindLink(const UGNetAddress& address, uint64_t token) const
{
    for (const std::vector<SharedHandle<UGNetConnection>>* list : {&m_aConnections, &m_aHalfOpen})
        for (const SharedHandle<UGNetConnection>& c : *list)
            if (c->GetState() != AbstractNetConnection::kDisconnected && UGNetAddress::Equals(c->GetAddress(), address) &&
                c->AcceptsToken(token))
                return c;
    return {};
}

SharedHandle<UGNetConnection> UGNetworkManager::FindHalfOpen(const UGNetAddress& address) const
{
    for (const SharedHandle<UGNetConnection>& c : m_aHalfOpen)
        if (UGNetAddress::Equals(c->GetAddress(), address)) return c;
    return {};
}

void UGNetworkManager::RemoveHalfOpen(const UGNetConnection* link)
{
    for (size_t i = 0; i < m_aHalfOpen.size(); ++i)
        if (m_aHalfOpen[i].Get() == link) {
            m_aHalfOpen.erase(m_aHalfOpen.begin() + std::ptrdiff_t(i));
            return;
        }
}

bool UGNetworkManager::MaySpeakFor(const UGNetConnection& neighbour, uint64_t source) const
{
    if (neighbour.IsRelayed() || neighbour.GetState() != AbstractNetConnection::kConnected) return false;
    if (source == 0 || source == GetLocalPeerId() || source == neighbour.GetPeerId()) return false;
    return bool(FindConnectionByPeerId(source));
}

bool UGNetworkManager::MayForwardFrom(const UGNetConnection* neighbour, uint64_t source) const
{
    if (!neighbour || neighbour->IsRelayed() || neighbour->GetState() != AbstractNetConnection::kConnected) return false;
    // A neighbour passes on its own packets and those of machines this one knows.
    return source == neighbour->GetPeerId() || MaySpeakFor(*neighbour, source);
}

void UGNetworkManager::HandlePacket(NetPacket& packet, const UGNetAddress& sender, UGNetConnection* connection,
                                     const Arrival& arrival)
{
    if (packet.Header().m_uiHopBudget == 0) return;
    packet.DecrementHopBudget();
    const uint32_t type = packet.Header().m_uiPacketType;
    const bool control = type == kPacketConnectionControl || type == kPacketLinkControl;
    if (!control && packet.Header().m_uiChannel >= m_aDescriptors.size()) return;
    m_oStats.OnPacketReceived();
    if (!packet.IsForwarded()) {
        if (type == kPacketConnectionControl) {
            HandleConnectionControl(packet, sender, connection, arrival);
            return;
        }
        if (!connection) {
            ++m_uiDroppedForged;
            return;
        }
        if (connection->IsRelayed() && connection->GetState() == AbstractNetConnection::kConnected) return;
        if (packet.IsRelayedFromSource() && !MaySpeakFor(*connection, packet.Header().m_uiSourceId)) {
            ++m_uiDroppedForged;
            return;
        }
        connection->HandlePacket(packet);
        return;
    }
    const NetPacketHeader& h = packet.Header();
    if (h.m_bHasDestination && h.m_uiDestinationId != GetLocalPeerId()) {
        uint64_t source = h.m_bHasSource ? h.m_uiSourceId : 0;
        if (!source && h.m_uiHopBudget == 2 && connection) source = connection->GetPeerId();
        // The source a packet names is believed before it is passed on, as it would be if
        // it stopped here: the next machine takes it as from there.
        if (!MayForwardFrom(connection, source)) {
            ++m_uiDroppedForged;
            return;
        }
        RouteInfo route;
        RequestRoute(h.m_uiDestinationId, source, connection ? connection->GetPeerId() : 0, route);
        if (!route.m_uiNextHop) return;
        SharedHandle<UGNetConnection> hop = FindConnectionByPeerId(route.m_uiNextHop);
        if (!hop || hop.Get() == connection) return;
        hop->Forward(packet, h.m_uiDestinationId, source);
        return;
    }
    const uint64_t source = h.m_bHasSource ? h.m_uiSourceId : 0;
    if (!connection || !MaySpeakFor(*connection, source)) {
        ++m_uiDroppedForged;
        return;
    }
    SharedHandle<UGNetConnection> origin = FindConnectionByPeerId(source);
    if (origin) origin->HandlePacket(packet);
}

ConnectionResponse UGNetworkManager::AskConnectionRequest(uint64_t peerId, EConnectionResult result, BitStream* request,
                                                          BitStream** reply)
{
    if (!m_oCallbacks.m_pConnectionRequest) return result;
    return (*m_oCallbacks.m_pConnectionRequest)(peerId, result, request, reply);
}

void UGNetworkManager::SendConnectionControl(const UGNetAddress& to, uint8_t type, ConnectionResponse result, const BitStream* data,
                                              uint64_t token, uint32_t sequence)
{
    // Data longer than a control packet holds is left out rather than wrap the size field.
    const uint32_t extra = data && data->GetByteLength() <= ConnectionControl::kMaxData ? data->GetByteLength() : 0;
    BitStream payload(ConnectionControl::kSize + extra);
    ConnectionControl c;
    c.m_uiType = type;
    c.m_uiResult = result;
    c.m_uiPeerId = GetLocalPeerId();
    c.WriteTo(payload);
    if (extra) payload.WriteBytes(data->GetData(), int32_t(extra));
    NetPacketHeader h;
    h.m_uiChannel = kControlChannel;
    h.m_uiSequence = sequence;
    h.m_uiPacketType = kPacketConnectionControl;
    const NetPacket packet(h, payload, NetPacket::kBorrow);
    const uint32_t length = DatagramAssembler::WriteSingle(m_oControlStream, packet, token);
    if (length) SendDatagram(m_oControlStream.GetData(), length, to, nullptr);
}

void UGNetworkManager::HandleConnectionControl(const NetPacket& packet, const UGNetAddress& sender, UGNetConnection* connection,
                                               const Arrival& arrival)
{
    const uint32_t size = packet.GetPayloadSize();
    if (size < ConnectionControl::kSize || !packet.GetPayload()) return;
    BitStream s(packet.GetPayload(), size);
    ConnectionControl c;
    if (!c.ReadFrom(s)) return;
    // Outside a link only a hello (with its offer), a request bringing back a hello's answer
    // and discovery are heard.
    if (!connection && c.m_uiType != kControlHello && c.m_uiType != kControlDiscovery && c.m_uiType != kControlDiscoveryAnswer &&
        !(c.m_uiType == kControlRequest && arrival.answered))
        return;
    switch (c.m_uiType) {
    case kControlHello:
        if (size != ConnectionControl::kSize || c.m_uiPeerId == 0 || c.m_uiPeerId == GetLocalPeerId()) break;
        if (connection) {
            // The hello repeated while its answer is on the way gets the same answer.
            if (connection->GetRole() == UGNetConnection::kResponder && connection->GetState() == AbstractNetConnection::kConnecting &&
                connection->GetPeerId() == c.m_uiPeerId)
                connection->ResendHelloAccepted();
            break;
        }
        if (LinkToken::IsOffer(arrival.token))
            HandleHello(c.m_uiPeerId, packet.Header().m_uiSequence, sender, arrival.token, arrival.existing);
        break;
    case kControlHelloAccepted:
        // Only a connection waiting for its hello to be answered takes it, and only from a
        // machine that names itself, with the whole token. A direct attempt to a machine of
        // the mesh (still relayed until it stands) must be answered by that machine.
        if (size != ConnectionControl::kSize || !LinkToken::IsComplete(arrival.token)) break;
        if (c.m_uiPeerId == 0 || c.m_uiPeerId == GetLocalPeerId()) break;
        if (connection->GetRole() != UGNetConnection::kInitiator || connection->GetState() != AbstractNetConnection::kConnecting ||
            connection->GetStep() != UGNetConnection::kStepHelloSent)
            break;
        if (connection->GetPeerId() != c.m_uiPeerId) {
            if (connection->IsRelayed()) break;
            connection->SetPeerId(c.m_uiPeerId);
        }
        connection->SetToken(arrival.token);
        connection->NotePeerControlSequence(packet.Header().m_uiSequence, true);
        connection->SendRequest();
        break;
    case kControlRequest: {
        SharedHandle<UGNetConnection> made;
        if (!connection) {
            // The link is made now, from what the request brought back.
            if (size < ConnectionControl::kSize) break;
            made = MakeAnsweredLink(sender, c.m_uiPeerId, arrival, packet.Header().m_uiSequence);
            if (!made) break;
            connection = made.Get();
        } else {
            connection->NotePeerControlSequence(packet.Header().m_uiSequence, false);
        }
        HandleRequest(sender, *connection, c.m_uiPeerId, s);
        break;
    }
    case kControlResponse: {
        if (connection->GetRole() != UGNetConnection::kInitiator) break;
        connection->NotePeerControlSequence(packet.Header().m_uiSequence, false);
        BitStream* reply = s.GetCursorByte() < size ? &s : nullptr;
        if (c.m_uiResult != kConnectionAccepted) {
            if (connection->GetState() == AbstractNetConnection::kConnecting) {
                connection->SetState(AbstractNetConnection::kDisconnected);
                ReportConnectionResult(connection->GetPeerId(), reply, c.m_uiResult, true);
            }
        } else if ((connection->GetStep() == UGNetConnection::kStepRequestSent ||
                    connection->GetState() == AbstractNetConnection::kConnected) &&
                   arrival.token == connection->GetToken()) {
            connection->HandleResponse(reply, true);
        }
        break;
    }
    case kControlDiscoveryAnswer:
    case kControlDiscovery: {
        if (!m_bDiscoveryAnswers || !m_oCallbacks.m_pDiscoveryQuery) break;
        if (UGNetAddress::Equals(sender, m_oLocal) && sender.GetPort() == m_oLocal.GetPort()) break;
        BitStream* query = s.GetCursorByte() < size ? &s : nullptr;
        BitStream* reply = nullptr;
        if (!(*m_oCallbacks.m_pDiscoveryQuery)(&sender, query, &reply)) break;
        SendConnectionControl(sender, kControlDiscoveryAnswer, 0, reply, 0);
        break;
    }
    default: break;
    }
}

void UGNetworkManager::HandleHello(uint64_t peerId, uint32_t sequence, const UGNetAddress& sender, uint64_t offer,
                                   UGNetConnection* existing)
{
    ConnectionResponse response = m_eState == kOpen ? kConnectionAccepted : kConnectionNotOpen;
    // A link standing or under way at the address keeps it: an attempt of our own there
    // (the two machines calling each other at once) or a direct link (a machine that starts
    // again there is heard once the old link has timed out). A link to a machine of the
    // mesh that once had this address gives way when the new one stands.
    if (existing && !(existing->IsRelayed() && existing->GetState() == AbstractNetConnection::kConnected) &&
        (existing->GetState() == AbstractNetConnection::kConnecting || existing->GetState() == AbstractNetConnection::kConnected))
        return;
    for (const SharedHandle<UGNetConnection>& other : m_aConnections) {
        // A direct connection to that machine elsewhere, or an attempt under way from
        // another address under its name: one attempt per name.
        if (other->GetPeerId() == peerId && !other->IsRelayed() && other->GetState() != AbstractNetConnection::kDisconnected)
            return;
    }
    // A full manager refuses at once; otherwise the link waits apart, taking no slot, until
    // its request comes.
    if (m_aConnections.size() >= m_uiMaxConnections && response == kConnectionAccepted) response = kConnectionFull;
    if (response != kConnectionAccepted) {
        BitStream* reply = nullptr;
        AskConnectionRequest(peerId, EConnectionResult(response), nullptr, &reply);
        SendConnectionControl(sender, kControlResponse, response, reply, offer);
        return;
    }
    // Answered without a link: the request must bring the answer's token back.
    (void)sequence;
    uint32_t answerSequence = 0;
    const uint32_t half = HelloAnswer(sender, offer, peerId, HelloEpoch(), answerSequence);
    SendConnectionControl(sender, kControlHelloAccepted, ConnectionResponse(0), nullptr, LinkToken::Complete(offer, half),
                          answerSequence);
    ++m_uiHellosAnswered;
}

namespace {

// SipHash-2-4 of three words: a keyed hash whose outputs tell nothing of the key to one who
// asks for many of them (the hellos' answers are seen by whoever sends a hello).
uint64_t KeyedHash(const uint64_t (&key)[2], uint64_t a, uint64_t b, uint64_t c)
{
    uint64_t v0 = 0x736f6d6570736575ull ^ key[0], v1 = 0x646f72616e646f6dull ^ key[1];
    uint64_t v2 = 0x6c7967656e657261ull ^ key[0], v3 = 0x7465646279746573ull ^ key[1];
    const auto rotl = [](uint64_t x, int n) { return (x << n) | (x >> (64 - n)); };
    const auto round = [&] {
        v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
        v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
    };
    const uint64_t words[4] = {a, b, c, uint64_t(24) << 56};
    for (uint64_t m : words) {
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    }
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

} // namespace

int64_t UGNetworkManager::HelloEpoch()
{
    // The clock the links' time-outs read (a hand-driven one in tests).
    return int64_t(PerformanceClock::WallMicroseconds() / 1000000) / kHelloEpochSeconds;
}

uint32_t UGNetworkManager::HelloAnswer(const UGNetAddress& sender, uint64_t offer, uint64_t peerId, int64_t epoch,
                                       uint32_t& sequence)
{
    if (!m_bHelloKey) {
        // Drawn as token halves are (unpredictable, or a fixed function of a test's seed),
        // from draws of their own so that the links' tokens stay as they were.
        uint32_t half[4];
        for (uint32_t i = 0; i < 4; ++i) half[i] = TransportRandom::NextTokenHalf(GetLocalPeerId(), 0x4B45590000000000ull + i);
        m_aHelloKey[0] = (uint64_t(half[0]) << 32) | half[1];
        m_aHelloKey[1] = (uint64_t(half[2]) << 32) | half[3];
        m_bHelloKey = true;
    }
    // The address half can be checked before the datagram is read; the name half once its
    // request is. The machine's IP address, not its port: an answer is its machine's, and a
    // machine's datagrams mean the same whichever port its socket took.
    const uint64_t where = sender.GetIp();
    const uint64_t offered = offer & LinkToken::kHighHalf;
    const uint64_t byAddress = KeyedHash(m_aHelloKey, where, offered, uint64_t(epoch));
    const uint64_t byName = KeyedHash(m_aHelloKey, where | (1ull << 63), offered ^ uint64_t(epoch), peerId);
    sequence = uint32_t(byName >> 32) % kSequenceCount;
    const uint32_t answer = (uint32_t(byAddress) & 0xFFFF0000u) | (uint32_t(byName) & 0xFFFFu);
    return answer != 0 ? answer : 1;
}

bool UGNetworkManager::MayBeHelloAnswer(const UGNetAddress& sender, uint64_t token, int64_t& epoch)
{
    const int64_t now = HelloEpoch();
    uint32_t sequence = 0;
    for (const int64_t e : {now, now - 1})
        if (((HelloAnswer(sender, token, 0, e, sequence) ^ uint32_t(token)) & 0xFFFF0000u) == 0) {
            epoch = e;
            return true;
        }
    return false;
}

SharedHandle<UGNetConnection> UGNetworkManager::MakeAnsweredLink(const UGNetAddress& sender, uint64_t peerId,
                                                                 const Arrival& arrival, uint32_t requestSequence)
{
    if (peerId == 0 || peerId == GetLocalPeerId()) return {};
    // The whole answer, for the name the request gives: the one the hello gave.
    uint32_t answeredSequence = 0;
    if (LinkToken::Complete(arrival.token, HelloAnswer(sender, arrival.token, peerId, arrival.answeredEpoch, answeredSequence)) !=
        arrival.token) {
        ++m_uiForgedAnswers;
        return {};
    }
    // As a hello is taken: a link standing or under way at the address keeps it (one through
    // the mesh gives way once this one stands), and one attempt per name.
    const UGNetConnection* existing = arrival.existing;
    if (existing && !(existing->IsRelayed() && existing->GetState() == AbstractNetConnection::kConnected) &&
        (existing->GetState() == AbstractNetConnection::kConnecting || existing->GetState() == AbstractNetConnection::kConnected))
        return {};
    for (const SharedHandle<UGNetConnection>& other : m_aConnections)
        if (other->GetPeerId() == peerId && !other->IsRelayed() && other->GetState() != AbstractNetConnection::kDisconnected)
            return {};
    // A request brought back again while its link is being judged: that link answers.
    if (FindHalfOpen(sender)) return {};
    SharedHandle<UGNetConnection> c = SharedHandle<UGNetConnection>::Make(this);
    if (!c) {
        ++m_uiDroppedForMemory;
        return {};
    }
    UGNetAddress address = sender;
    address.SetPeerId(peerId);
    c->SetAddress(address);
    c->SetToken(arrival.token);
    c->NotePeerControlSequence(requestSequence, true);
    c->ResumeAsResponder(answeredSequence);
    try {
        m_aHalfOpen.push_back(c);
    } catch (const std::bad_alloc&) {
        ++m_uiDroppedForMemory;
        return {};
    }
    return c;
}

void UGNetworkManager::HandleRequest(const UGNetAddress& sender, UGNetConnection& connection, uint64_t peerId, BitStream& request)
{
    const auto state = connection.GetState();
    if (state == AbstractNetConnection::kDisconnecting || state == AbstractNetConnection::kDisconnected) return;
    if (state == AbstractNetConnection::kConnected && !connection.IsRelayed()) {
        connection.ResendResponse();
        return;
    }
    if (connection.GetRole() != UGNetConnection::kResponder || connection.GetStep() != UGNetConnection::kStepHelloAcceptedSent)
        return;
    // The request must come from the machine the hello named.
    if (peerId != connection.GetPeerId()) return;
    SharedHandle<UGNetConnection> waiting = FindHalfOpen(sender);
    const bool halfOpen = waiting && waiting.Get() == &connection;
    BitStream* data = request.GetCursorByte() < request.GetByteLength() ? &request : nullptr;
    BitStream* reply = nullptr;
    // The link takes its slot now: a link to the same machine through the mesh gives way,
    // any other must leave one free.
    uint32_t taken = 0;
    bool named = false;
    for (const SharedHandle<UGNetConnection>& other : m_aConnections) {
        if (other.Get() == &connection || other->GetState() == AbstractNetConnection::kDisconnected) continue;
        if (other->GetPeerId() == peerId && other->IsRelayed()) continue;
        if (other->GetPeerId() == peerId) named = true;
        ++taken;
    }
    if (named) {
        // One link per name: another address stands for this machine already.
        connection.SetState(AbstractNetConnection::kDisconnected);
        return;
    }
    ConnectionResponse response = kConnectionAccepted;
    if (m_eState != kOpen) response = kConnectionNotOpen;
    else if (halfOpen && taken >= m_uiMaxConnections) response = kConnectionFull;
    if (response == kConnectionAccepted) response = AskConnectionRequest(peerId, kConnectionAccepted, data, &reply);
    else AskConnectionRequest(peerId, EConnectionResult(response), nullptr, &reply);
    // A reply longer than a control packet holds cannot be sent.
    if (response == kConnectionAccepted && reply && reply->GetByteLength() > ConnectionControl::kMaxData) response = kConnectionNotOpen;
    if (response != kConnectionAccepted) {
        SendConnectionControl(sender, kControlResponse, response, reply, connection.GetToken());
        connection.SetState(connection.IsRelayed() ? AbstractNetConnection::kConnected : AbstractNetConnection::kDisconnected);
        return;
    }
    if (halfOpen) {
        try {
            m_aConnections.push_back(waiting);
        } catch (const std::bad_alloc&) {
            ++m_uiDroppedForMemory;
            return;
        }
        RemoveHalfOpen(&connection);
    }
    // Accepted: a link to the same machine through the mesh gives way to this one.
    for (size_t i = 0; i < m_aConnections.size(); ++i) {
        UGNetConnection* other = m_aConnections[i].Get();
        if (other != &connection && other->GetPeerId() == peerId && other->IsRelayed()) {
            other->SetState(AbstractNetConnection::kDisconnected);
            other->SetRelayed(false);
        }
    }
    connection.SendResponse(reply);
    connection.SetConnected();
    ReportConnectionResult(peerId, data, kConnectionAccepted, false);
}

int32_t UGNetworkManager::Update()
{
    int32_t r = ReceiveAll();
    if (r == 0) return 0;
    if (m_eState == kClosing && m_oCloseTimer.HasExpired()) {
        if (CloseConnections(true) == 0) {
            m_uiLastError = kErrorCloseFailed;
            return 0;
        }
    }
    if (m_eState != kOpen && m_eState != kClosing) return r;
    int32_t combined = 1;
    for (size_t i = 0; i < m_aConnections.size(); ++i) {
        SharedHandle<UGNetConnection> c = m_aConnections[i];
        if (c->GetState() != AbstractNetConnection::kDisconnected) combined = Combine(combined, c->Update());
    }
    for (size_t i = 0; i < m_aConnections.size();) {
        if (m_aConnections[i]->GetState() == AbstractNetConnection::kDisconnected) m_aConnections.erase(m_aConnections.begin() + std::ptrdiff_t(i));
        else ++i;
    }
    // A link made from a request that brought a hello's answer back waits here only while
    // that request is judged; one left waiting times out quietly.
    for (size_t i = 0; i < m_aHalfOpen.size(); ++i) {
        SharedHandle<UGNetConnection> c = m_aHalfOpen[i];
        if (c->GetState() != AbstractNetConnection::kDisconnected) c->Update();
    }
    for (size_t i = 0; i < m_aHalfOpen.size();) {
        if (m_aHalfOpen[i]->GetState() == AbstractNetConnection::kDisconnected) m_aHalfOpen.erase(m_aHalfOpen.begin() + std::ptrdiff_t(i));
        else ++i;
    }
    if (m_eState == kClosing && m_aConnections.empty()) CloseConnections(true);
    return combined;
}

int32_t UGNetworkManager::Flush()
{
    if (m_eState != kOpen) return 1;
    int32_t combined = 1;
    for (size_t i = 0; i < m_aConnections.size(); ++i) {
        SharedHandle<UGNetConnection> c = m_aConnections[i];
        if (c->IsUsable()) combined = Combine(combined, c->Flush());
    }
    return combined;
}

int32_t UGNetworkManager::Connect(const UGNetAddress& address, const BitStream* request, uint32_t mode)
{
    if (m_eState != kOpen) {
        m_uiLastError = kErrorState;
        return 0;
    }
    if (request && request->GetByteLength() > ConnectionControl::kMaxData) return 0;
    if (SharedHandle<UGNetConnection> c = FindConnection(address)) {
        switch (c->GetState()) {
        case AbstractNetConnection::kConnected:
            if (c->IsRelayed() && mode != kConnectRelayed) return c->Connect(address, true, request);
            return 1;
        case AbstractNetConnection::kConnecting:
            if (c->IsRelayed() && mode != kConnectRelayed) return c->Connect(address, true, request);
            return 2;
        default:
            m_uiLastError = kErrorState;
            return 0;
        }
    }
    if (m_aConnections.size() >= m_uiMaxConnections) {
        m_uiLastError = kErrorConnectionLimit;
        return 0;
    }
    SharedHandle<UGNetConnection> c = SharedHandle<UGNetConnection>::Make(this);
    if (!c) {
        ++m_uiDroppedForMemory;
        return 0;
    }
    m_aConnections.push_back(c);
    if (mode == kConnectRelayed) return c->AttachRelayed(address);
    return c->Connect(address, mode == kConnectMesh, request);
}

int32_t UGNetworkManager::Disconnect(uint64_t peerId, bool force)
{
    if (m_eState == kError) {
        m_uiLastError = kErrorState;
        return 0;
    }
    if (m_eState == kUninitialised || m_eState == kInitialised) return 1;
    SharedHandle<UGNetConnection> c = FindConnectionByPeerId(peerId);
    if (!c) {
        m_uiLastError = kErrorNoConnection;
        return 0;
    }
    if (c->GetState() == AbstractNetConnection::kDisconnected) return 1;
    return c->Disconnect(force);
}

int32_t UGNetworkManager::DisconnectAll(bool force)
{
    if (m_eState == kUninitialised || m_aConnections.empty()) return 1;
    int32_t combined = 1;
    for (size_t i = 0; i < m_aConnections.size(); ++i) {
        SharedHandle<UGNetConnection> c = m_aConnections[i];
        if (combined == 0) m_uiLastError = kErrorDisconnectAll;
        int32_t r;
        if (m_eState == kError) r = c->Disconnect(true);
        else if (c->GetState() != AbstractNetConnection::kDisconnected) r = c->Disconnect(force);
        else continue;
        combined = Combine(combined, r);
    }
    return combined;
}

uint32_t UGNetworkManager::GetConnectionState(uint64_t peerId, bool* direct) const
{
    if (m_eState != kOpen && m_eState != kClosing) return 0;
    SharedHandle<UGNetConnection> c = FindConnectionByPeerId(peerId);
    if (!c) return 0;
    if (direct) *direct = !c->IsRelayed();
    return c->GetState();
}

SharedHandle<UGNetConnection> UGNetworkManager::FindConnection(const UGNetAddress& address) const
{
    for (const SharedHandle<UGNetConnection>& c : m_aConnections)
        if (UGNetAddress::Equals(c->GetAddress(), address)) return c;
    return {};
}

SharedHandle<UGNetConnection> UGNetworkManager::FindConnectionByPeerId(uint64_t peerId) const
{
    if (peerId == 0) return {};
    for (const SharedHandle<UGNetConnection>& c : m_aConnections)
        if (c->GetPeerId() == peerId && c->GetState() != AbstractNetConnection::kDisconnected) return c;
    return {};
}

bool UGNetworkManager::SendTo(uint64_t peerId, const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode,
                              uint64_t via)
{
    if (m_eState != kOpen) {
        m_uiLastError = kErrorState;
        return false;
    }
    if (peerId == 0) return Broadcast(stream, channel, queue, mode, via);
    const bool direct = via == 0 || via == peerId;
    SharedHandle<UGNetConnection> c = FindConnectionByPeerId(direct ? peerId : via);
    if (!c || !c->IsUsable()) {
        m_uiLastError = kErrorNoConnection;
        return false;
    }
    return c->Send(stream, channel, queue, mode, direct ? 0 : peerId, false, 0);
}

bool UGNetworkManager::Broadcast(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode, uint64_t via)
{
    if (m_eState != kOpen) return false;
    if (m_aConnections.empty()) return true;
    if (via == 0) {
        BitStream copy(stream);
        return SendToAll(copy, channel, queue, mode, 0);
    }
    SharedHandle<UGNetConnection> c = FindConnectionByPeerId(via);
    if (!c || !c->IsUsable()) {
        m_uiLastError = kErrorNoConnection;
        return false;
    }
    return c->Send(stream, channel, queue, mode, 0, true, 0);
}

bool UGNetworkManager::SendToAll(BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode, uint64_t excepted)
{
    if (excepted) OnChannelData(excepted, channel, stream);
    bool all = true;
    for (size_t i = 0; i < m_aConnections.size(); ++i) {
        SharedHandle<UGNetConnection> c = m_aConnections[i];
        if (!c->IsUsable() || (excepted && c->GetPeerId() == excepted)) continue;
        all = c->Send(stream, channel, queue, mode, 0, false, excepted) && all;
    }
    return all;
}

bool UGNetworkManager::SendToConnection(uint64_t peerId, BitStream& stream, uint32_t channel, uint32_t queue,
                                        uint32_t mode, uint64_t source)
{
    SharedHandle<UGNetConnection> c = FindConnectionByPeerId(peerId);
    if (!c) {
        m_uiLastError = kErrorNoConnection;
        return false;
    }
    return c->Send(stream, channel, queue, mode, 0, false, source);
}

void UGNetworkManager::OnChannelData(uint64_t senderId, uint32_t channelId, BitStream& stream)
{
    if (m_oCallbacks.m_pDataReceived) (*m_oCallbacks.m_pDataReceived)(senderId, channelId, &stream);
}

const NetStatsSample* UGNetworkManager::GetLastSecond(const UGNetAddress* address)
{
    if (!address) return &m_oStats.GetLastSecond();
    SharedHandle<UGNetConnection> c = FindConnection(*address);
    return c ? &c->GetLastSecond() : nullptr;
}

const NetStatsSample* UGNetworkManager::GetTotals(const UGNetAddress* address)
{
    if (!address) return &m_oStats.GetTotals();
    SharedHandle<UGNetConnection> c = FindConnection(*address);
    return c ? &c->GetTotals() : nullptr;
}

const NetStatsSample* UGNetworkManager::GetLastSecondOfPeer(uint64_t peerId)
{
    if (peerId == 0 || peerId == GetLocalPeerId()) return &m_oStats.GetLastSecond();
    SharedHandle<UGNetConnection> c = FindConnectionByPeerId(peerId);
    if (!c || c->IsRelayed()) return nullptr;
    return &c->GetLastSecond();
}

bool UGNetworkManager::SendDatagram(const uint8_t* bytes, uint32_t length, const UGNetAddress& to, UGNetConnection* connection)
{
    const int32_t sent = m_pPort ? m_pPort->Send(bytes, length, to) : m_oSocket.Send(bytes, length, to);
    if (sent < 0) {
        m_uiLastError = kErrorSend;
        return false;
    }
    m_oStats.OnDatagramSent(length);
    if (connection) connection->GetStatistics().OnDatagramSent(length);
    return true;
}

bool UGNetworkManager::SendControlPacket(const NetPacket& packet, const UGNetAddress& to, UGNetConnection* connection)
{
    const uint32_t length = DatagramAssembler::WriteSingle(m_oControlStream, packet, connection ? connection->GetToken() : 0);
    if (length == 0) return false;
    return SendDatagram(m_oControlStream.GetData(), length, to, connection);
}

void UGNetworkManager::ReportConnectionResult(uint64_t peerId, const BitStream* reply, ConnectionResponse result, bool initiator)
{
    if (!m_oCallbacks.m_pConnectionResult) return;
    BitStream* r = const_cast<BitStream*>(reply);
    (*m_oCallbacks.m_pConnectionResult)(peerId, r, result, initiator);
}

bool UGNetworkManager::ReportDisconnection(uint64_t peerId, EDisconnectionReason reason)
{
    if (!m_oCallbacks.m_pDisconnection) return true;
    return (*m_oCallbacks.m_pDisconnection)(peerId, reason);
}

void UGNetworkManager::RequestRoute(uint64_t destination, uint64_t source, uint64_t previousHop, RouteInfo& route)
{
    if (m_oCallbacks.m_pRouteRequest) (*m_oCallbacks.m_pRouteRequest)(destination, source, previousHop, &route);
}

} // namespace NET
