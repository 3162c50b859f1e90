// One machine's side of an online match: owns the transport, checks the data exchanged when
// machines connect, turns the transport's callbacks into events its owner collects once a
// frame, sends to one machine or to every member, and carries the mesh that relays between
// machines without a direct link.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/Functor.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/mesh/PeerMesh.h"
#include "libs/network/mesh/PeerOwner.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/NetTypes.h"
#include "libs/network/transport/NetworkEvent.h"

namespace NET {

class INATAddressResolver;
class UGNetAddress;
class UGNetworkManager;

class Peer {
public:
    // Responses of refused connections beyond the transport's own.
    enum Response : ConnectionResponse {
        kNoRequestData = 1,
        kProtocolMismatch = 5,
        kMissingFeatures = 6,
        kRefusedByOwner = 8,
    };
    // Names travel as multibyte text of at most this many bytes.
    static constexpr size_t kMaxNameBytes = 31;

    // The owner sets `autoConnect` to keep the mesh from starting negotiations itself; the
    // match maker passes false.
    explicit Peer(bool autoConnect);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Initialise(const std::vector<ChannelDescriptor>& descriptors, uint32_t protocol, const PeerOwner& owner,
                    int32_t meshChannelA, int32_t meshChannelB);
    void DestroyNetworkManager();
    bool Start(uint32_t maxConnections, uint16_t port, uint64_t localPeerId, const std::u16string& name);
    void SetPeerName(uint64_t peerId, const std::u16string& name);
    void SetHost(bool host);
    int32_t Stop(uint32_t timeoutMs);
    // The handshake data, then the payload's written bits; 0 on failure.
    int32_t Connect(const UGNetAddress& address, const BitStream* payload);
    int32_t Disconnect(uint64_t peerId);
    int32_t DisconnectAll(bool force);
    void Reset();
    // Once a frame: runs the transport, hands over the events, runs the mesh.
    void Update(std::deque<NetworkEvent>& events);

    bool SendTo(uint64_t peerId, const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode);
    // The ids whose send was refused are added to `refused` when given; true when none was.
    bool SendToList(const std::vector<uint64_t>& peerIds, const BitStream& stream, uint32_t channel, uint32_t queue,
                    uint32_t mode, std::vector<uint64_t>* refused = nullptr);
    bool SendToAllNodes(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode,
                        std::vector<uint64_t>* refused = nullptr);

    void SetNATAddressResolver(INATAddressResolver* resolver);
    INATAddressResolver* GetNATAddressResolver() const { return m_pResolver; }
    // Every bit set here must be set in a connecting machine's mask (the match maker sets
    // its content mask).
    void SetRequiredFeatureMask(uint32_t mask) { m_uiFeatureMask = mask; }
    uint32_t GetRequiredFeatureMask() const { return m_uiFeatureMask; }

    size_t GetEdgeCount(uint64_t peerId) const;
    bool HasEdge(uint64_t a, uint64_t b) const;
    bool HasLocalEdge(uint64_t peerId) const;
    int32_t GetRouteCost(uint64_t destination) { return m_oMesh.GetRouteCost(destination); }

    PeerMesh& GetMesh() { return m_oMesh; }
    UGNetworkManager* GetNetworkManager() const { return m_pNetworkManager.get(); }
    IPeerNegotiationPermission* GetNegotiationPermission() const { return m_oOwner.m_pPermission; }
    uint32_t GetProtocol() const { return m_uiProtocol; }
    bool IsRunning() const { return m_bRunning; }
    bool IsFirstConnectionPending() const { return m_bFirstConnectionPending; }
    int32_t GetMeshChannelA() const { return m_iMeshChannelA; }
    int32_t GetMeshChannelB() const { return m_iMeshChannelB; }
    void QueueEvent(NetworkEvent&& event) { m_aEvents.push_back(std::move(event)); }

    // The transport's callbacks.
    ConnectionResponse OnConnectionRequest(uint64_t peerId, EConnectionResult result, BitStream* request, BitStream** reply);
    // `initiator`: this machine asked for the connection, and `reply` is the other side's
    // answer (otherwise it is what is left of the request).
    void OnConnectionResult(uint64_t peerId, BitStream* reply, ConnectionResponse response, bool initiator);
    bool OnDisconnection(uint64_t peerId, EDisconnectionReason reason);
    void OnReceive(uint64_t senderId, uint32_t channel, BitStream* stream);
    void OnRouteRequest(uint64_t destination, uint64_t source, uint64_t previousHop, RouteInfo* route);
    void OnCriticalSituation(ECriticalSituation situation);

private:
    std::deque<NetworkEvent> m_aEvents;
    PeerMesh m_oMesh;
    uint32_t m_uiProtocol = 0;
    uint32_t m_uiFeatureMask = 0;
    bool m_bRunning = false;
    bool m_bFirstConnectionPending = true;
    int32_t m_iMeshChannelA = -1;
    int32_t m_iMeshChannelB = -1;
    std::unique_ptr<UGNetworkManager> m_pNetworkManager;
    PeerOwner m_oOwner;

    ZUN::GRetFunctorC<Peer, ConnectionResponse, uint64_t, EConnectionResult, BitStream*, BitStream**> m_oRequestCallback{
        this, &Peer::OnConnectionRequest};
    ZUN::GFunctor4C<Peer, uint64_t, BitStream*, ConnectionResponse, bool> m_oResultCallback{this, &Peer::OnConnectionResult};
    ZUN::GRetFunctorC<Peer, bool, uint64_t, EDisconnectionReason> m_oDisconnectionCallback{this, &Peer::OnDisconnection};
    ZUN::GFunctor3C<Peer, uint64_t, uint32_t, BitStream*> m_oReceiveCallback{this, &Peer::OnReceive};
    ZUN::GFunctor4C<Peer, uint64_t, uint64_t, uint64_t, RouteInfo*> m_oRouteCallback{this, &Peer::OnRouteRequest};
    ZUN::GFunctor1C<Peer, ECriticalSituation> m_oCriticalCallback{this, &Peer::OnCriticalSituation};
    NetworkCallbacks m_oCallbacks;

    BitStream m_oReplyStream;
    INATAddressResolver* m_pResolver = nullptr;
};

} // namespace NET
