// The mesh part of a peer: the match graph kept the same on every machine by the graph
// messages, the routes the transport relays along, the timers that measure links and
// refresh the others' picture, and the negotiators of direct links between members.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "libs/genericlib/WallTimer.h"
#include "libs/network/mesh/MeshGraph.h"
#include "libs/network/mesh/MeshNegotiator.h"
#include "libs/network/mesh/P2PMessage.h"

namespace NET {

class BitStream;
class Peer;

class PeerMesh {
public:
    static constexpr uint32_t kRefreshSeconds = 5;
    static constexpr uint32_t kStatisticsSeconds = 2;

    PeerMesh(Peer& peer, bool autoConnect);
    ~PeerMesh();
    PeerMesh(const PeerMesh&) = delete;
    PeerMesh& operator=(const PeerMesh&) = delete;

    // A graph message (ids 32 to 43, others ignored) from `senderId`, the machine the
    // transport verified as its origin; the stream's cursor is on the id byte. The host's
    // whole graph (37) is taken only `inHostReply`, from the host's accepting reply. A
    // message its sender may not send, or that does not read whole, changes nothing and is
    // counted.
    void HandleMessage(uint8_t id, BitStream& stream, uint64_t senderId, bool inHostReply = false);
    void OnConnectionResult(uint64_t peerId, bool accepted);
    // The local link to the peer is gone.
    void RemoveConnection(uint64_t peerId);
    void RemoveNode(uint64_t peerId);
    void Update();
    // Message 37 of the whole graph, written only on the host.
    void WriteEdgeList(BitStream& stream) const;
    void Reset();
    RouteInfo GetRoute(uint64_t destination, uint64_t source, uint64_t previousHop)
    {
        return m_oGraph.GetRoute(destination, source, previousHop);
    }
    int32_t GetRouteCost(uint64_t destination) { return m_oGraph.GetRouteCost(destination); }

    void SetLocalNode(uint64_t id, const std::string& name) { m_oGraph.SetLocalNode(id, name); }
    void SetNodeName(uint64_t id, const std::string& name) { m_oGraph.SetNodeName(id, name); }
    void SetHostId(uint64_t id) { m_oGraph.SetHostId(id); }
    uint64_t GetHostId() const { return m_oGraph.GetHostId(); }
    uint64_t GetLocalId() const { return m_oGraph.GetLocalId(); }
    bool IsHost() const { return m_oGraph.IsHost(); }
    MeshGraph& GetGraph() { return m_oGraph; }
    const MeshGraph& GetGraph() const { return m_oGraph; }
    bool GetAutoConnect() const { return m_bAutoConnect; }

    // Outcomes of the NAT negotiation with a machine, from the resolver.
    void OnAddressResolved(uint64_t remotePeerId, const UGNetAddress& address);
    void OnNegotiationFailed(uint64_t remotePeerId);
    MeshNegotiator* FindNegotiator(uint64_t remotePeerId) const;
    const std::map<uint64_t, std::unique_ptr<MeshNegotiator>>& GetNegotiators() const { return m_aNegotiators; }
    // Graph messages refused: malformed, or not the sender's to send.
    uint32_t GetRefusedCount() const { return m_uiRefused; }

    Peer& GetPeer() const { return m_rPeer; }
    // To one machine on the mesh channel, at the channel's default queue and mode.
    bool Send(uint64_t to, const P2PMessage& message) const;
    // To every node but the local one, ascending, except the ids named.
    void SendToOthers(const P2PMessage& message, uint64_t except = 0) const;

private:
    void Refuse() { ++m_uiRefused; }
    void ApplyEdgeList(const MsgEdgeList& list, uint64_t senderId);
    void HandleNegotiation(const MsgNegotiateResponse& message, uint64_t senderId);
    void AddConnection(uint64_t first, uint64_t second, bool announce);
    void AnnounceNode(uint64_t id);
    // Reaches the machine through the mesh until a direct link exists.
    void OpenRelayed(uint64_t id);
    void StartNegotiations();
    void SendRefresh();
    void MeasureLinks();
    void UpdateNegotiators();

    WallTimer m_oRefreshTimer;
    WallTimer m_oStatisticsTimer;
    bool m_bAutoConnect;
    MeshGraph m_oGraph;
    Peer& m_rPeer;
    std::map<uint64_t, std::unique_ptr<MeshNegotiator>> m_aNegotiators;
    uint32_t m_uiRefused = 0;
};

} // namespace NET
