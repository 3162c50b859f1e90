// Shared by the peer tests: a peer started on loopback with its events collected, an owner
// that records what it is asked, and NAT resolvers that answer a direct address at once,
// resolve later, or refuse.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "libs/network/mesh/INATAddressResolver.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/mesh/PeerOwner.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace PeerTest {

constexpr uint32_t kPeerLoopbackIp = 0x7F000001;
// The peers are initialised with this value, and the replies that tests build by hand must begin
// with it.
constexpr uint32_t kProtocol = 0x00010203;
// The match maker's channels; the mesh travels on 1 and 2.
inline std::vector<NET::ChannelDescriptor> Channels()
{
    using namespace NET;
    return {{0, kChannelUnreliable, 1, kModeNormal, 1}, {1, kChannelOrdered, 1, kModeNeverDropped, 0},
            {2, kChannelUnreliable, 1, kModeNormal, 0}, {3, kChannelUnreliable, 0, kModeImmediate, 0},
            {4, kChannelOrdered, 1, kModeNeverDropped, 0}};
}

// Plays both owner roles in one object. The answers are plain fields a test can change at any
// moment, and each question is recorded before it is answered.
class RecordingOwner : public NET::IPeerAcceptance, public NET::IPeerNegotiationPermission {
public:
    // A null request is recorded in asked alone, so payloads and firstPayloadBytes can be shorter
    // than asked and their indices need not line up.
    bool AcceptConnection(uint64_t peerId, NET::EConnectionResult, NET::BitStream* request, NET::BitStream** extra) override
    {
        asked.push_back(peerId);
        if (request) {
            // Counted from the cursor, so whatever the peer has already read from the request is
            // left out.
            payloads.push_back(request->GetBitLength() - request->GetCursor());
            // Reads from a copy, which keeps the cursor of the caller's stream where it was.
            NET::BitStream peek(*request);
            firstPayloadBytes.push_back(peek.ReadByte());
        }
        // Hands out a pointer to the member and not a copy, so this object must outlive the use of
        // the reply. An empty extraReply leaves the caller's pointer untouched.
        if (extraReply.GetBitLength()) *extra = &extraReply;
        return accept;
    }
    bool MayNegotiate(uint64_t peerId) override
    {
        permissionAsked.push_back(peerId);
        return mayNegotiate;
    }
    // The record points back at this object for both roles, so it must not outlive it; the middle
    // role stays empty.
    NET::PeerOwner Record() { return {this, nullptr, this}; }

    bool accept = true;
    bool mayNegotiate = true;
    NET::BitStream extraReply;
    std::vector<uint64_t> asked;
    std::vector<uint32_t> payloads; // bits of the owner's payload in each request
    std::vector<int> firstPayloadBytes;
    std::vector<uint64_t> permissionAsked;
};

// Answers according to mode, which a test may change between negotiations, and logs what it was
// asked to start and cancel.
class TestResolver : public NET::INATAddressResolver {
public:
    enum Mode { kDirect, kLater, kRefuse, kKnownAtOnce };
    explicit TestResolver(Mode m) : mode(m) {}
    void SetPeer(NET::Peer* p) override { peer = p; }
    bool GetDirectAddress(NET::UGNetAddress& address) override
    {
        // Even with kDirect there is no address to give until a peer is set and has its network
        // manager.
        if (mode != kDirect || !peer || !peer->GetNetworkManager()) return false;
        address = peer->GetNetworkManager()->GetLocalAddress();
        return true;
    }
    // Increments first, so the first cookie is 0x1001.
    uint32_t NewCookie() override { return ++lastCookie; }
    int32_t StartNegotiation(uint32_t cookie, bool initiator, uint64_t remote, NET::UGNetAddress& address) override
    {
        // Logged before the mode is looked at, so a refused start is listed too.
        started.push_back({cookie, initiator, remote});
        if (mode == kRefuse) return kRefused;
        if (mode == kKnownAtOnce) {
            address = knownAddress;
            return kAddressKnown;
        }
        return kStarted;
    }
    void CancelNegotiation(uint32_t cookie) override { cancelled.push_back(cookie); }

    struct Start {
        uint32_t cookie;
        bool initiator;
        uint64_t remote;
    };
    Mode mode;
    NET::Peer* peer = nullptr;
    uint32_t lastCookie = 0x1000;
    NET::UGNetAddress knownAddress;
    std::vector<Start> started;
    std::vector<uint32_t> cancelled;
};

// A peer that auto-connects, started on loopback with a port of the system's choice.
struct Machine {
    // The order matters: Initialise comes before the network manager is used, and the bind address
    // is set before Start opens the socket. EXPECT is used because gtest's ASSERT macros return
    // from the function and do not compile in a constructor.
    explicit Machine(uint64_t peerId, TestResolver::Mode mode = TestResolver::kDirect) : id(peerId), resolver(mode)
    {
        EXPECT_TRUE(peer.Initialise(Channels(), kProtocol, owner.Record(), 1, 2));
        peer.GetNetworkManager()->SetBindIp(kPeerLoopbackIp);
        EXPECT_TRUE(peer.Start(16, 0, peerId, u"machine"));
        peer.SetNATAddressResolver(&resolver);
    }
    ~Machine() { peer.DestroyNetworkManager(); }
    NET::UGNetAddress Address() const
    {
        // The transport's own address is completed with the peer id, so that others can connect to
        // this machine by it.
        NET::UGNetAddress a = peer.GetNetworkManager()->GetLocalAddress();
        a.SetPeerId(id);
        return a;
    }
    // Events pile up across calls; nothing here clears them.
    void Update() { peer.Update(events); }
    // Events of one type, oldest first.
    std::vector<NET::NetworkEvent> Events(uint8_t type) const
    {
        std::vector<NET::NetworkEvent> out;
        for (const NET::NetworkEvent& e : events)
            if (e.m_uiType == type) out.push_back(e);
        return out;
    }
    bool Direct(uint64_t other) const
    {
        bool direct = false;
        // A relayed connection also counts as kConnected, so the flag has to be checked as well.
        return peer.GetNetworkManager()->GetConnectionState(other, &direct) == NET::AbstractNetConnection::kConnected && direct;
    }

    uint64_t id;
    // owner and resolver stand before peer, which holds pointers to both, so they are destroyed
    // after it.
    RecordingOwner owner;
    TestResolver resolver;
    NET::Peer peer{false};
    std::deque<NET::NetworkEvent> events;
};

} // namespace PeerTest
