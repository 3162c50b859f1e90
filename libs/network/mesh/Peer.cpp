// The peer: the connection handshake (protocol value, feature mask, host bit, the host's
// graph for a newcomer), the event queue, and sending to members.
#include "libs/network/mesh/Peer.h"

#include "libs/network/mesh/INATAddressResolver.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "platform/engine/String.h"

namespace NET {

namespace {

// UTF-8 of the name, cut at a character boundary to the bytes a name may hold.
std::string NarrowName(const std::u16string& name)
{
    std::string text = ZUN::Utf16ToUtf8(name);
    if (text.size() <= Peer::kMaxNameBytes) return text;
    // text[end] is the first byte that would be dropped. If it is a continuation byte, the cut
    // would split a character, so end moves back to that character's lead byte and the whole
    // character goes. A name ending exactly at the limit loses nothing.
    size_t end = Peer::kMaxNameBytes;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Lowest byte first, matching the four bytes Connect writes.
uint32_t ReadMask(BitStream& s)
{
    uint8_t b[4];
    s.ReadBlock4(b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

// The mesh takes the opposite of autoConnect. The callback table points at members of this very
// object, so the table is good only as long as the peer lives at the same address.
Peer::Peer(bool autoConnect) : m_oMesh(*this, !autoConnect)
{
    m_oCallbacks.m_pConnectionRequest = &m_oRequestCallback;
    m_oCallbacks.m_pConnectionResult = &m_oResultCallback;
    m_oCallbacks.m_pDisconnection = &m_oDisconnectionCallback;
    m_oCallbacks.m_pDataReceived = &m_oReceiveCallback;
    m_oCallbacks.m_pRouteRequest = &m_oRouteCallback;
    m_oCallbacks.m_pCriticalSituation = &m_oCriticalCallback;
}

Peer::~Peer()
{
    // The mesh's negotiators cancel through the resolver while the peer still stands.
    m_oMesh.Reset();
    DestroyNetworkManager();
}

// May be called again: an existing network manager is kept and initialised anew with the new
// channels. The feature mask goes back to zero, so a mask set before this call is lost.
bool Peer::Initialise(const std::vector<ChannelDescriptor>& descriptors, uint32_t protocol, const PeerOwner& owner,
                      int32_t meshChannelA, int32_t meshChannelB)
{
    m_uiProtocol = protocol;
    m_uiFeatureMask = 0;
    m_oOwner = owner;
    m_oCallbacks.m_pRawDatagram = owner.m_pRawDatagram;
    m_iMeshChannelA = meshChannelA;
    m_iMeshChannelB = meshChannelB;
    if (!m_pNetworkManager) m_pNetworkManager = std::make_unique<UGNetworkManager>();
    return m_pNetworkManager->Initialise(&m_oCallbacks, descriptors, nullptr);
}

void Peer::DestroyNetworkManager()
{
    if (!m_pNetworkManager) return;
    m_pNetworkManager->Shutdown(0);
    m_pNetworkManager.reset();
}

// Reset has to come first, because it also resets the mesh and would otherwise undo the local node
// set here. If opening fails or there is no manager, m_bRunning stays false and Update leaves the
// transport alone.
bool Peer::Start(uint32_t maxConnections, uint16_t port, uint64_t localPeerId, const std::u16string& name)
{
    Reset();
    m_oMesh.SetLocalNode(localPeerId, NarrowName(name));
    m_bRunning = m_pNetworkManager && m_pNetworkManager->Open(maxConnections, port, localPeerId);
    return m_bRunning;
}

void Peer::SetPeerName(uint64_t peerId, const std::u16string& name) { m_oMesh.SetNodeName(peerId, NarrowName(name)); }

// A host has no first connection to wait for, so the pending flag is cleared and its own connects
// use the mesh mode. Passing false forgets the host id but does not set the flag again; Reset does
// that.
void Peer::SetHost(bool host)
{
    if (host) {
        m_oMesh.SetHostId(m_oMesh.GetLocalId());
        m_bFirstConnectionPending = false;
    } else {
        m_oMesh.SetHostId(0);
    }
}

// Events still queued are discarded by the Reset, so the owner must fetch them with Update
// beforehand if it needs them. Without a manager there is nothing to close and the result is 1.
int32_t Peer::Stop(uint32_t timeoutMs)
{
    Reset();
    SetHost(false);
    return m_pNetworkManager ? m_pNetworkManager->Close(timeoutMs) : 1;
}

// Builds the request that OnConnectionRequest on the other side takes apart in the same order:
// protocol, feature mask, host bit, then the owner's payload. Without a manager the result is 0.
int32_t Peer::Connect(const UGNetAddress& address, const BitStream* payload)
{
    if (!m_pNetworkManager) return 0;
    BitStream request;
    request.WriteInt32(int32_t(m_uiProtocol));
    const uint8_t mask[4] = {uint8_t(m_uiFeatureMask), uint8_t(m_uiFeatureMask >> 8), uint8_t(m_uiFeatureMask >> 16),
                             uint8_t(m_uiFeatureMask >> 24)};
    request.WriteBlock4(mask);
    request.WriteBool(m_oMesh.GetLocalId() == m_oMesh.GetHostId());
    if (payload) request.Append(*payload);
    // Until a first connection has been accepted, or this machine is made host, connections are
    // made in direct mode; after that they are links within the mesh.
    const uint32_t mode = m_bFirstConnectionPending ? UGNetworkManager::kConnectDirect : UGNetworkManager::kConnectMesh;
    return m_pNetworkManager->Connect(address, &request, mode);
}

int32_t Peer::Disconnect(uint64_t peerId)
{
    m_oMesh.RemoveNode(peerId);
    return m_pNetworkManager ? m_pNetworkManager->Disconnect(peerId, false) : 0;
}

int32_t Peer::DisconnectAll(bool force) { return m_pNetworkManager ? m_pNetworkManager->DisconnectAll(force) : 1; }

// Returns the peer to its state before any connection: the next connect counts as the first again,
// and queued events are dropped unseen. The manager itself is reset, not destroyed.
void Peer::Reset()
{
    m_bRunning = false;
    m_bFirstConnectionPending = true;
    m_aEvents.clear();
    m_oMesh.Reset();
    m_oReplyStream.Rewind();
    if (m_pNetworkManager) m_pNetworkManager->Reset();
}

// Runs the transport first, so that what its callbacks queue reaches the caller in the same call.
// The mesh is updated after the queue is handed over, so an event queued during that step waits
// for the next Update.
void Peer::Update(std::deque<NetworkEvent>& events)
{
    if (m_bRunning && m_pNetworkManager) {
        // Having no connection is an ordinary condition for a running peer, so that error is not
        // reported as a transport failure.
        if (m_pNetworkManager->Update() == 0 && m_pNetworkManager->GetLastError() != AbstractNetworkManager::kErrorNoConnection)
            QueueEvent(NetworkEvent(NetworkEvent::kTransportFailure, uint8_t(m_pNetworkManager->GetLastError()), 0, nullptr));
        if (m_pNetworkManager->Flush() == 0)
            QueueEvent(NetworkEvent(NetworkEvent::kTransportFailure, uint8_t(m_pNetworkManager->GetLastError()), 0, nullptr));
    }
    for (NetworkEvent& e : m_aEvents) events.push_back(std::move(e));
    m_aEvents.clear();
    m_oMesh.Update();
}

bool Peer::SendTo(uint64_t peerId, const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode)
{
    return m_pNetworkManager && m_pNetworkManager->SendTo(peerId, stream, channel, queue, mode, 0);
}

// A refused send does not stop the others; each member is tried once. Refused ids are appended to
// the caller's list, which is not cleared first. An empty list of members gives true.
bool Peer::SendToList(const std::vector<uint64_t>& peerIds, const BitStream& stream, uint32_t channel, uint32_t queue,
                      uint32_t mode, std::vector<uint64_t>* refused)
{
    bool all = true;
    for (uint64_t id : peerIds) {
        if (SendTo(id, stream, channel, queue, mode)) continue;
        all = false;
        if (refused) refused->push_back(id);
    }
    return all;
}

bool Peer::SendToAllNodes(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode,
                          std::vector<uint64_t>* refused)
{
    return SendToList(m_oMesh.GetGraph().GetOtherNodes(), stream, channel, queue, mode, refused);
}

// The resolver is not owned, and negotiations still in progress cancel through it when the peer is
// destroyed, so it must outlive the peer or be replaced with null before then.
void Peer::SetNATAddressResolver(INATAddressResolver* resolver)
{
    m_pResolver = resolver;
    if (resolver) resolver->SetPeer(this);
}

// Zero means either a machine without connections or one the graph does not know.
size_t Peer::GetEdgeCount(uint64_t peerId) const
{
    const MeshNode* node = m_oMesh.GetGraph().FindNode(peerId);
    return node ? node->m_aEdges.size() : 0;
}

bool Peer::HasEdge(uint64_t a, uint64_t b) const { return m_oMesh.GetGraph().FindEdge(a, b) != nullptr; }

bool Peer::HasLocalEdge(uint64_t peerId) const { return HasEdge(m_oMesh.GetLocalId(), peerId); }

// Answers a machine that wants to connect. A host checks protocol and features, then asks the
// owner; a member checks only that the graph knows the machine. The early returns leave the reply
// unset, whereas a refusal by the owner or by a member still carries one.
ConnectionResponse Peer::OnConnectionRequest(uint64_t peerId, EConnectionResult result, BitStream* request, BitStream** reply)
{
    if (result != kConnectionAccepted) return result;
    if (!request) return kNoRequestData;
    const uint32_t protocol = uint32_t(request->ReadInt32());
    const uint32_t mask = ReadMask(*request);
    // The host bit is not used here, but it must be read so that the cursor stands at the owner's
    // payload when AcceptConnection gets the request.
    request->ReadBool();
    if (request->ReadFailed()) return kNoRequestData;
    ConnectionResponse response = kConnectionAccepted;
    if (m_oMesh.IsHost()) {
        if (protocol != m_uiProtocol) return kProtocolMismatch;
        // Every feature bit of the host must be present in the request; additional ones do no
        // harm. With a host mask of 5, a request with 7 passes and one with 1 is refused.
        if ((mask & m_uiFeatureMask) != m_uiFeatureMask) return kMissingFeatures;
        BitStream* extra = nullptr;
        const bool accepted = !m_oOwner.m_pAcceptance || m_oOwner.m_pAcceptance->AcceptConnection(peerId, result, request, &extra);
        if (!accepted) response = kRefusedByOwner;
        // The reply lives in a member because the caller receives a pointer to it. The next
        // request that gets this far rewinds it, so its content holds only until then.
        m_oReplyStream.Rewind();
        m_oReplyStream.WriteInt32(int32_t(protocol));
        m_oReplyStream.WriteBool(true);
        // The order is what OnConnectionResult reads back: protocol, host bit, graph, then the
        // owner's extra data. A refused machine gets no graph but does get the owner's data.
        if (accepted) m_oMesh.WriteEdgeList(m_oReplyStream);
        if (extra) m_oReplyStream.Append(*extra);
    } else {
        // A member takes a direct link only from a machine the host announced.
        const bool announced = peerId != m_oMesh.GetLocalId() && m_oMesh.GetGraph().FindNode(peerId);
        if (!announced) response = kRefusedByOwner;
        m_oReplyStream.Rewind();
        m_oReplyStream.WriteInt32(int32_t(protocol));
        m_oReplyStream.WriteBool(false);
    }
    *reply = &m_oReplyStream;
    return response;
}

// The initiator learns the match from an accepted host's reply: the host's id is stored first,
// then the graph is applied, and only then is the mesh told of the connection's outcome.
void Peer::OnConnectionResult(uint64_t peerId, BitStream* reply, ConnectionResponse response, bool initiator)
{
    if (initiator && reply) {
        reply->ReadInt32();
        const bool fromHost = reply->ReadBool();
        const uint64_t host = m_oMesh.GetHostId();
        // The first host to answer stays the host.
        if (fromHost && response == kConnectionAccepted && !reply->ReadFailed() && (host == 0 || host == peerId) &&
            !m_oMesh.IsHost()) {
            m_oMesh.SetHostId(peerId);
            // The id byte is peeked and the cursor put back, because HandleMessage expects it to
            // stand at the id, as in OnReceive. If the reply ends after the host bit, the read
            // fails and no graph is applied.
            const uint32_t at = reply->GetCursor();
            const uint8_t id = reply->ReadByte();
            reply->SetCursor(at);
            if (!reply->ReadFailed()) m_oMesh.HandleMessage(id, *reply, peerId, true);
        }
    }
    m_oMesh.OnConnectionResult(peerId, response == kConnectionAccepted);
    uint8_t type = NetworkEvent::kMeshConnectionResult;
    // The host reports all its connections as kConnectionResult, a member only those up to its
    // first accepted one; later links between members become kMeshConnectionResult. A refused
    // first attempt leaves the flag set, so the next attempt is again treated as the first.
    if (m_oMesh.IsHost() || m_bFirstConnectionPending) {
        type = NetworkEvent::kConnectionResult;
        if (response == kConnectionAccepted) m_bFirstConnectionPending = false;
    }
    QueueEvent(NetworkEvent(type, response, peerId, reply));
}

// The closing is queued before the mesh drops the connection, so it comes ahead of any event that
// removal may cause.
bool Peer::OnDisconnection(uint64_t peerId, EDisconnectionReason reason)
{
    QueueEvent(NetworkEvent(NetworkEvent::kConnectionClosed, uint8_t(reason), peerId, nullptr));
    m_oMesh.RemoveConnection(peerId);
    return false;
}

void Peer::OnReceive(uint64_t senderId, uint32_t channel, BitStream* stream)
{
    if (!stream) return;
    // Widening to 64 bits keeps a negative mesh channel from matching: compared as unsigned 32-bit
    // values, -1 would equal channel 0xFFFFFFFF.
    const bool meshChannel = int64_t(channel) == m_iMeshChannelA || int64_t(channel) == m_iMeshChannelB;
    // A full byte must remain before the id is peeked. Ids 32 to 44 go to the mesh and create no
    // event here; another id, or an empty message, reaches the owner as ordinary data even on a
    // mesh channel.
    if (meshChannel && stream->GetCursor() + 8 <= stream->GetBitLength()) {
        const uint32_t at = stream->GetCursor();
        const uint8_t id = stream->ReadByte();
        stream->SetCursor(at);
        if (id >= 32 && id <= 44) {
            m_oMesh.HandleMessage(id, *stream, senderId);
            return;
        }
    }
    QueueEvent(NetworkEvent(NetworkEvent::kMessageReceived, uint8_t(channel), senderId, stream));
}

// Routing questions from the transport are answered out of the mesh; a null route is ignored.
void Peer::OnRouteRequest(uint64_t destination, uint64_t source, uint64_t previousHop, RouteInfo* route)
{
    if (route) *route = m_oMesh.GetRoute(destination, source, previousHop);
}

void Peer::OnCriticalSituation(ECriticalSituation situation)
{
    QueueEvent(NetworkEvent(NetworkEvent::kCriticalSituation, uint8_t(situation), 0, nullptr));
}

} // namespace NET
