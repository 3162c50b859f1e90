// The match graph kept by the graph messages, the checks of each message against the
// machine that really sent it, the link measurements and the negotiators' turns.
#include "libs/network/mesh/PeerMesh.h"

#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/NetworkEvent.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace NET {

PeerMesh::PeerMesh(Peer& peer, bool autoConnect) : m_bAutoConnect(autoConnect), m_rPeer(peer)
{
    // Both intervals count from construction, so the first refresh and the first measurement come
    // one full interval later, not on the first Update.
    m_oRefreshTimer.StartSeconds(kRefreshSeconds);
    m_oStatisticsTimer.StartSeconds(kStatisticsSeconds);
}

// Each negotiator is built on a reference to this mesh, so they are destroyed while the graph and
// the peer reference are still there.
PeerMesh::~PeerMesh() { m_aNegotiators.clear(); }

void PeerMesh::HandleMessage(uint8_t id, BitStream& stream, uint64_t senderId, bool inHostReply)
{
    switch (id) {
    case P2PMessage::kNewConn:
    case P2PMessage::kDelConn:
    case P2PMessage::kNewNode:
    case P2PMessage::kGraphRefresh:
    case P2PMessage::kEdgeList:
    case P2PMessage::kNegotiateResponse: break;
    default: return;
    }
    const uint64_t local = m_oGraph.GetLocalId();
    const uint64_t host = m_oGraph.GetHostId();
    // Ids outside the list above return uncounted, but from here on a bad message adds to the
    // refused count. ReadByte also moves the cursor past the id, so each Read below starts at the
    // message body.
    if (senderId == 0 || senderId == local || stream.ReadByte() != id) return Refuse();
    switch (id) {
    case P2PMessage::kNewConn:
    case P2PMessage::kDelConn: {
        // A machine speaks only of its own links.
        MsgNewConn m;
        // Machine 7 may report link 7-9 or 9-7; a report of 8-9 from it is refused before the
        // graph is touched.
        if (!m.Read(stream) || (m.m_uiFirst != senderId && m.m_uiSecond != senderId)) return Refuse();
        if (id == P2PMessage::kNewConn) m_oGraph.AddEdge(m.m_uiFirst, m.m_uiSecond);
        else m_oGraph.RemoveEdge(m.m_uiFirst, m.m_uiSecond);
        return;
    }
    case P2PMessage::kNewNode: {
        // Only the host admits machines; the local machine is never announced to itself.
        MsgNewNode m;
        if (!m.Read(stream) || host == 0 || senderId != host || m.m_uiPeerId == local) return Refuse();
        m_oGraph.AddNode(m.m_uiPeerId, std::string());
        OpenRelayed(m.m_uiPeerId);
        return;
    }
    case P2PMessage::kGraphRefresh: {
        MsgGraphRefresh m;
        if (!m.Read(stream) || m.m_oNode.m_uiPeerId != senderId) return Refuse();
        m_oGraph.ApplyRefresh(m);
        return;
    }
    case P2PMessage::kEdgeList: {
        MsgEdgeList m;
        // The two origin checks come before Read, so a list that did not arrive in the host's
        // reply is refused without being parsed.
        if (!inHostReply || senderId != host || !m.Read(stream)) return Refuse();
        ApplyEdgeList(m, senderId);
        return;
    }
    case P2PMessage::kNegotiateResponse: {
        MsgNegotiateResponse m;
        if (!m.Read(stream)) return Refuse();
        HandleNegotiation(m, senderId);
        return;
    }
    default: return;
    }
}

void PeerMesh::ApplyEdgeList(const MsgEdgeList& list, uint64_t senderId)
{
    // The graph must take the list first, because StartNegotiations below walks the graph's nodes.
    // The host gets no relayed connection, since this list came in its own accepting reply.
    // Negotiations for direct links start only when m_bAutoConnect is true.
    m_oGraph.ApplyEdgeList(list);
    const uint64_t local = m_oGraph.GetLocalId();
    const uint64_t host = m_oGraph.GetHostId();
    for (uint64_t id : list.m_aNodes)
        if (id != local && id != host) OpenRelayed(id);
    AddConnection(local, senderId, true);
    if (m_bAutoConnect) StartNegotiations();
}

// At most one negotiator exists per machine. A request from a known node creates one and is then
// passed to it like any later message. A stray message of another type is dropped uncounted, while
// a request from an unknown machine is counted as refused.
void PeerMesh::HandleNegotiation(const MsgNegotiateResponse& message, uint64_t senderId)
{
    MeshNegotiator* negotiator = FindNegotiator(senderId);
    if (!negotiator) {
        // Messages other than a request mean nothing without a negotiation; a request
        // from a machine the graph does not hold starts none.
        if (message.m_iType != MsgNegotiateResponse::kRequest) return;
        if (!m_oGraph.FindNode(senderId)) return Refuse();
        auto made = std::make_unique<MeshNegotiator>(*this, senderId, true);
        negotiator = made.get();
        m_aNegotiators.emplace(senderId, std::move(made));
    }
    negotiator->HandleMessage(message);
}

// When host 1 accepts 9 while 2 and 3 are members, 2 and 3 are each sent the new node 9 and then
// the link 1-9. Machine 9 is left out of both sends. On a machine that is not the host, `announce`
// only adds the node locally.
void PeerMesh::AddConnection(uint64_t first, uint64_t second, bool announce)
{
    if (announce) AnnounceNode(second);
    m_oGraph.AddEdge(first, second);
    SendToOthers(MsgNewConn(first, second), second);
}

void PeerMesh::AnnounceNode(uint64_t id)
{
    m_oGraph.AddNode(id, std::string());
    // Receivers refuse a new node message from anyone but the host, so other machines keep quiet
    // here.
    if (m_oGraph.IsHost()) SendToOthers(MsgNewNode(id), id);
}

// The address carries only the peer id, as the mesh supplies the path. Connect answers 0 on
// failure; that, or having no manager, reaches the owner as a queued transport failure event
// rather than a return value.
void PeerMesh::OpenRelayed(uint64_t id)
{
    UGNetworkManager* manager = m_rPeer.GetNetworkManager();
    UGNetAddress address;
    address.SetPeerId(id);
    if (manager && manager->Connect(address, nullptr, UGNetworkManager::kConnectRelayed) != 0) return;
    const uint32_t error = manager ? manager->GetLastError() : uint32_t(AbstractNetworkManager::kErrorState);
    m_rPeer.QueueEvent(NetworkEvent(NetworkEvent::kTransportFailure, uint8_t(error), 0, nullptr));
}

void PeerMesh::StartNegotiations()
{
    const uint64_t host = m_oGraph.GetHostId();
    for (uint64_t id : m_oGraph.GetOtherNodes()) {
        // A machine that already has a negotiator keeps it, so a negotiation begun by its request
        // is not started a second time from this side.
        if (id == host || m_aNegotiators.count(id)) continue;
        m_aNegotiators.emplace(id, std::make_unique<MeshNegotiator>(*this, id, false));
    }
}

// The host announces each machine it accepts. Between two ordinary members only the link is new,
// so nothing is announced, and the link to the host is left to ApplyEdgeList. A negotiator hears
// the outcome after the graph has the link, and refusals reach it too.
void PeerMesh::OnConnectionResult(uint64_t peerId, bool accepted)
{
    const uint64_t host = m_oGraph.GetHostId();
    if (accepted) {
        if (m_oGraph.IsHost()) AddConnection(m_oGraph.GetLocalId(), peerId, true);
        else if (peerId != host) AddConnection(m_oGraph.GetLocalId(), peerId, false);
    }
    if (peerId == host || m_oGraph.IsHost() || host == 0) return;
    if (MeshNegotiator* negotiator = FindNegotiator(peerId)) negotiator->OnConnectionResult(accepted);
}

// Only the link goes; the node stays in the graph until RemoveNode. No id is excepted, so the peer
// itself is also sent the message if it is still a node.
void PeerMesh::RemoveConnection(uint64_t peerId)
{
    const uint64_t local = m_oGraph.GetLocalId();
    m_oGraph.RemoveEdge(local, peerId);
    SendToOthers(MsgDelConn(local, peerId));
}

void PeerMesh::RemoveNode(uint64_t peerId)
{
    m_oGraph.RemoveNode(peerId);
    if (peerId == m_oGraph.GetHostId()) return;
    // The negotiator is marked, not erased: outside Reset and the destructor, UpdateNegotiators is
    // the one place that erases entries.
    if (MeshNegotiator* negotiator = FindNegotiator(peerId)) negotiator->SetState(MeshNegotiator::kFinished);
}

void PeerMesh::Update()
{
    // The timer restarts from now, so a long gap between calls leads to one refresh and not a
    // burst of missed ones.
    if (m_oRefreshTimer.GetRemainingSeconds() == 0) {
        SendRefresh();
        m_oRefreshTimer.StartSeconds(kRefreshSeconds);
    }
    if (m_oStatisticsTimer.GetRemainingSeconds() == 0) {
        MeasureLinks();
        m_oStatisticsTimer.StartSeconds(kStatisticsSeconds);
    }
    UpdateNegotiators();
}

void PeerMesh::SendRefresh()
{
    // Id 0 means no local node has been set, so there is nothing to describe yet.
    if (m_oGraph.GetLocalId() == 0) return;
    SendToOthers(m_oGraph.BuildRefresh());
}

void PeerMesh::MeasureLinks()
{
    UGNetworkManager* manager = m_rPeer.GetNetworkManager();
    const uint64_t local = m_oGraph.GetLocalId();
    if (!manager || local == 0) return;
    for (uint64_t neighbour : m_oGraph.GetNeighbours(local)) {
        const NetStatsSample* sample = manager->GetLastSecondOfPeer(neighbour);
        // A neighbour without a sample keeps the figures it had.
        if (!sample) continue;
        EdgeStats link;
        link.m_fLatency = float(sample->m_uiPingInterval);
        link.m_fLossRate = sample->m_fLossRate;
        // Traffic counts both directions: 3000 bytes sent and 1200 received give 4200.
        link.m_iTraffic = int32_t(sample->m_uiBytesSent + sample->m_uiBytesReceived);
        m_oGraph.SetEdgeStats(local, neighbour, link);
    }
    // Peer id 0 asks for the machine's totals. Bytes sent, in this same record type, is what
    // DefaultRouterHelper turns into a traffic penalty.
    if (const NetStatsSample* totals = manager->GetLastSecondOfPeer(0)) {
        NodeStats figures;
        figures.m_iBytesSent = int32_t(totals->m_uiBytesSent);
        figures.m_iBytesReceived = int32_t(totals->m_uiBytesReceived);
        figures.m_iPacketsSent = int32_t(totals->m_uiDataPacketsSent);
        figures.m_iPacketsReceived = int32_t(totals->m_uiPacketsReceived);
        m_oGraph.SetNodeStats(local, figures);
    }
}

void PeerMesh::UpdateNegotiators()
{
    // The ids are copied and each is looked up again, so a step that adds or removes negotiators
    // cannot invalidate this loop.
    std::vector<uint64_t> ids;
    for (const auto& [id, negotiator] : m_aNegotiators) ids.push_back(id);
    for (uint64_t id : ids)
        if (MeshNegotiator* negotiator = FindNegotiator(id)) negotiator->Update();
    for (auto it = m_aNegotiators.begin(); it != m_aNegotiators.end();) {
        if (it->second->IsDone()) it = m_aNegotiators.erase(it);
        else ++it;
    }
    // One request answered at a time, lowest id first.
    if (!m_aNegotiators.empty()) {
        // The map is ordered by id and finished entries are already gone. If 4 is in progress and
        // 7 is waiting, 7 keeps waiting until 4 has been erased.
        MeshNegotiator& first = *m_aNegotiators.begin()->second;
        if (first.GetState() == MeshNegotiator::kWaiting) first.SetState(MeshNegotiator::kToAccept);
    }
}

void PeerMesh::WriteEdgeList(BitStream& stream) const
{
    if (m_oGraph.IsHost()) m_oGraph.BuildEdgeList().Write(stream);
}

// The timers and the refused count carry on across a reset.
void PeerMesh::Reset()
{
    m_oGraph.Reset();
    m_aNegotiators.clear();
}

void PeerMesh::OnAddressResolved(uint64_t remotePeerId, const UGNetAddress& address)
{
    MeshNegotiator* negotiator = FindNegotiator(remotePeerId);
    // An outcome that arrives when the negotiation is not in progress, or has no negotiator, is
    // ignored.
    if (negotiator && negotiator->GetState() == MeshNegotiator::kInProgress) negotiator->OnAddressResolved(address);
}

void PeerMesh::OnNegotiationFailed(uint64_t remotePeerId)
{
    MeshNegotiator* negotiator = FindNegotiator(remotePeerId);
    if (negotiator && negotiator->GetState() == MeshNegotiator::kInProgress) negotiator->OnNegotiationFailed();
}

// The mesh keeps ownership; the pointer is good only until UpdateNegotiators or Reset erases the
// entry.
MeshNegotiator* PeerMesh::FindNegotiator(uint64_t remotePeerId) const
{
    const auto it = m_aNegotiators.find(remotePeerId);
    return it == m_aNegotiators.end() ? nullptr : it->second.get();
}

bool PeerMesh::Send(uint64_t to, const P2PMessage& message) const
{
    // A negative channel, the peer's initial value, means there is no mesh channel to send on.
    if (m_rPeer.GetMeshChannelA() < 0) return false;
    BitStream stream;
    message.Write(stream);
    return m_rPeer.SendTo(to, stream, uint32_t(m_rPeer.GetMeshChannelA()), kQueueDefault, kModeDefault);
}

// The message is written once and the same stream goes to each node. Refused sends are not
// reported to the caller.
void PeerMesh::SendToOthers(const P2PMessage& message, uint64_t except) const
{
    if (m_rPeer.GetMeshChannelA() < 0) return;
    BitStream stream;
    message.Write(stream);
    for (uint64_t id : m_oGraph.GetOtherNodes())
        if (id != except) m_rPeer.SendTo(id, stream, uint32_t(m_rPeer.GetMeshChannelA()), kQueueDefault, kModeDefault);
}

} // namespace NET
