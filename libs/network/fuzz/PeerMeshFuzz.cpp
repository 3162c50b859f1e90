// Fuzz target: the mesh's handling of graph and negotiation messages as other machines send
// them, between frames and connection results. The graph must stay consistent (edges shared
// by both ends), the local and host ids must stay, negotiations exist only with machines of
// the graph, and every route must leave through a link of the local machine.
//
// Input: one byte of set-up (bit 0: the local machine hosts; bits 1-2: the NAT resolver's
// answer), then steps. A step's first byte: its top three bits the kind (0-3 a message of
// the next byte's length whose bytes follow, taken as from the host's reply when bit 2 is
// set; 4 a frame; 5 a connection result, accepted when bit 2 is set; 6 an address resolved;
// 7 a negotiation failed), its low two bits the machine concerned.
#include <cstdint>
#include <cstdlib>

#include "libs/network/base/BitStream.h"
#include "libs/network/mesh/INATAddressResolver.h"
#include "libs/network/mesh/Peer.h"

namespace {

constexpr uint64_t kLocal = 0xB2;
constexpr uint64_t kHost = 0xA1;
constexpr uint64_t kMachines[4] = {kHost, 0xC3, 0xEE, kLocal};

class FuzzResolver : public NET::INATAddressResolver {
public:
    explicit FuzzResolver(int mode) : m_mode(mode) {}
    void SetPeer(NET::Peer*) override {}
    bool GetDirectAddress(NET::UGNetAddress& address) override
    {
        if (m_mode != 0) return false;
        address = NET::UGNetAddress(0x7F000001, 4000);
        return true;
    }
    uint32_t NewCookie() override { return ++m_cookie; }
    int32_t StartNegotiation(uint32_t, bool, uint64_t, NET::UGNetAddress& address) override
    {
        address = NET::UGNetAddress(0x7F000001, 4001);
        return m_mode == 1 ? kStarted : m_mode == 2 ? kRefused : kAddressKnown;
    }
    void CancelNegotiation(uint32_t) override {}

private:
    int m_mode;
    uint32_t m_cookie = 0;
};

void Check(NET::Peer& peer, uint64_t host)
{
    NET::PeerMesh& mesh = peer.GetMesh();
    const NET::MeshGraph& g = mesh.GetGraph();
    if (g.GetLocalId() != kLocal || !g.FindNode(kLocal) || g.GetHostId() != host) std::abort();
    for (const auto& [id, node] : g.GetNodes())
        for (const auto& [neighbour, edge] : node->m_aEdges)
            if (g.FindEdge(neighbour, id) != edge) std::abort();
    for (const auto& [id, negotiator] : mesh.GetNegotiators())
        if (id == kLocal || !g.FindNode(id) || negotiator->GetRemotePeerId() != id) std::abort();
    for (uint64_t id : g.GetNodeList()) {
        const NET::RouteInfo r = mesh.GetRoute(id, kLocal, 0);
        if (r.m_uiNextHop != 0 && !g.FindEdge(kLocal, r.m_uiNextHop)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (size > 4096) size = 4096;
    const uint8_t setup = data[0];
    FuzzResolver resolver((setup >> 1) & 3);
    NET::Peer peer(false);
    peer.Initialise({{0, NET::kChannelUnreliable, 1, NET::kModeNormal, 0}, {1, NET::kChannelOrdered, 1, NET::kModeNeverDropped, 0}},
                    1, NET::PeerOwner(), 1, 1);
    peer.SetNATAddressResolver(&resolver);
    NET::PeerMesh& mesh = peer.GetMesh();
    mesh.SetLocalNode(kLocal, "local");
    const uint64_t host = (setup & 1) ? kLocal : kHost;
    mesh.SetHostId(host);
    mesh.GetGraph().AddNode(kHost, "host");
    mesh.GetGraph().AddEdge(kLocal, kHost);
    size_t at = 1;
    for (int step = 0; step < 64 && at < size; ++step) {
        const uint8_t op = data[at++];
        const uint64_t machine = kMachines[op & 3];
        const bool flag = (op >> 2) & 1;
        switch (op >> 5) {
        case 4: mesh.Update(); break;
        case 5: mesh.OnConnectionResult(machine, flag); break;
        case 6: mesh.OnAddressResolved(machine, NET::UGNetAddress(0x7F000001, 4002)); break;
        case 7: mesh.OnNegotiationFailed(machine); break;
        default: {
            if (at >= size) return 0;
            size_t length = data[at++];
            if (length > size - at) length = size - at;
            if (length == 0) break;
            NET::BitStream message(data + at, uint32_t(length));
            at += length;
            mesh.HandleMessage(data[at - length], message, machine, flag);
            break;
        }
        }
        Check(peer, host);
    }
    return 0;
}
