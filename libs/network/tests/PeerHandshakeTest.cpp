// The peer's handshake rules, called as the transport calls them: what the host refuses and
// in which order, the reply it builds, what a member takes, and how results reach the owner.
#include <gtest/gtest.h>

#include "PeerTestSupport.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/mesh/P2PMessage.h"

using namespace NET;
using namespace PeerTest;

namespace peer_handshake_test {

// A connection request as a peer builds it.
BitStream Request(uint32_t protocol, uint32_t mask, bool host, uint32_t payloadBits = 0)
{
    // Lays down 32 bits of protocol, 32 of mask and 1 host bit, 65 in all, and then payloadBits
    // alternating bits starting with 1. The payload therefore does not start on a byte boundary.
    BitStream r;
    r.WriteInt32(int32_t(protocol));
    // The mask goes out least significant byte first, whatever the machine's own byte order.
    const uint8_t m[4] = {uint8_t(mask), uint8_t(mask >> 8), uint8_t(mask >> 16), uint8_t(mask >> 24)};
    r.WriteBlock4(m);
    r.WriteBool(host);
    for (uint32_t i = 0; i < payloadBits; ++i) r.WriteBool(i % 2 == 0);
    r.SetCursor(0); // as received
    return r;
}

// The clock is a fixture member, so it is in place before a test creates its machines and outlives
// them. Time moves only when a test advances it.
struct Handshake : ::testing::Test {
    ScopedManualClock clock;
};

} // namespace peer_handshake_test

using namespace peer_handshake_test;

TEST_F(Handshake, HostRefusalsComeInOrderBeforeTheOwnerIsAsked)
{
    Machine host(0xA1);
    host.peer.SetHost(true);
    // 0x5 asks for bits 0 and 2. The mask 0x4 below lacks bit 0 and is refused, while 0xD has both
    // and one extra, which does no harm.
    host.peer.SetRequiredFeatureMask(0x5);
    struct Case {
        const char* what;
        EConnectionResult transport;
        bool withRequest;
        uint32_t protocol;
        uint32_t mask;
        ConnectionResponse expected;
    } cases[] = {
        {"the transport's own refusal passes through", kConnectionFull, true, kProtocol, 0x5, kConnectionFull},
        {"no request data", kConnectionAccepted, false, kProtocol, 0x5, Peer::kNoRequestData},
        {"another protocol, even with every feature", kConnectionAccepted, true, kProtocol + 1, 0xF, Peer::kProtocolMismatch},
        {"a required feature missing", kConnectionAccepted, true, kProtocol, 0x4, Peer::kMissingFeatures},
    };
    for (const Case& c : cases) {
        BitStream request = Request(c.protocol, c.mask, false);
        BitStream* reply = nullptr;
        EXPECT_EQ(host.peer.OnConnectionRequest(0xB2, c.transport, c.withRequest ? &request : nullptr, &reply), c.expected) << c.what;
        // The list of questions grows over the whole test, so it must still be empty after every
        // refusal; the accepted request at the end then leaves exactly one entry.
        EXPECT_TRUE(host.owner.asked.empty()) << c.what;
    }
    BitStream enough = Request(kProtocol, 0xD, false);
    BitStream* reply = nullptr;
    EXPECT_EQ(host.peer.OnConnectionRequest(0xB2, kConnectionAccepted, &enough, &reply), kConnectionAccepted);
    EXPECT_EQ(host.owner.asked, (std::vector<uint64_t>{0xB2}));
}

TEST_F(Handshake, OwnersRefusalStillRepliesWithProtocolAndHostBitButNoGraph)
{
    Machine host(0xA1);
    host.peer.SetHost(true);
    host.owner.accept = false;
    host.owner.extraReply.WriteByte(0x5A);
    // The host has set no required features, so an empty mask passes and the decision is left to
    // the owner. The 11 payload bits are an odd size on purpose of the check below: any misplaced
    // read position changes the count.
    BitStream request = Request(kProtocol, 0, false, 11);
    BitStream* reply = nullptr;
    ASSERT_EQ(host.peer.OnConnectionRequest(0xB2, kConnectionAccepted, &request, &reply), Peer::kRefusedByOwner);
    ASSERT_NE(reply, nullptr);
    // The reply comes back with its cursor where writing ended, so it is rewound before it is
    // read.
    reply->SetCursor(0);
    EXPECT_EQ(host.owner.payloads, (std::vector<uint32_t>{11})) << "the owner reads its payload after the handshake data";
    // 41 bits in total leave no space for a graph, so a refused peer learns nothing about the
    // members.
    EXPECT_EQ(reply->GetBitLength(), 32u + 1u + 8u) << "protocol, host bit, the owner's extra byte";
    EXPECT_EQ(uint32_t(reply->ReadInt32()), kProtocol);
    EXPECT_TRUE(reply->ReadBool());
    EXPECT_EQ(reply->ReadByte(), 0x5A);

    host.owner.accept = true;
    BitStream again = Request(kProtocol, 0, false);
    ASSERT_EQ(host.peer.OnConnectionRequest(0xB2, kConnectionAccepted, &again, &reply), kConnectionAccepted);
    reply->SetCursor(0);
    // Only skips the 32 protocol bits, which were checked on the first reply.
    reply->ReadInt32();
    EXPECT_TRUE(reply->ReadBool());
    // After an acceptance the graph message follows the host bit directly, in the place where the
    // refusal had the owner's byte. A newcomer relies on that position to find the graph.
    EXPECT_EQ(reply->ReadByte(), P2PMessage::kEdgeList);
}

TEST_F(Handshake, HostsReplyGivesTheNewcomerTheGraphAndTheHost)
{
    Machine host(0xA1), member(0xB2);
    host.peer.SetHost(true);
    // The host knows one member already, linked to it.
    host.peer.GetMesh().GetGraph().AddNode(0xC3, "");
    host.peer.GetMesh().GetGraph().AddEdge(0xA1, 0xC3);
    BitStream request = Request(kProtocol, 0, false);
    BitStream* reply = nullptr;
    ASSERT_EQ(host.peer.OnConnectionRequest(0xB2, kConnectionAccepted, &request, &reply), kConnectionAccepted);
    // Works on a copy so that the reply itself stays unread and can be delivered a second time
    // below.
    BitStream copy(*reply);
    copy.SetCursor(0); // as the newcomer receives it
    member.peer.OnConnectionResult(0xA1, &copy, kConnectionAccepted, true);
    const MeshGraph& g = member.peer.GetMesh().GetGraph();
    EXPECT_EQ(g.GetHostId(), 0xA1u);
    EXPECT_EQ(g.GetNodeList(), (std::vector<uint64_t>{0xA1, 0xB2, 0xC3}));
    EXPECT_TRUE(g.FindEdge(0xA1, 0xC3));
    EXPECT_TRUE(g.FindEdge(0xB2, 0xA1)) << "the member records its own link to the host";
    // Starts as true so that the false expected below must have been written by the call.
    bool direct = true;
    EXPECT_EQ(member.peer.GetNetworkManager()->GetConnectionState(0xC3, &direct), AbstractNetConnection::kConnected);
    EXPECT_FALSE(direct) << "the other member is reached through the mesh";
    ASSERT_NE(member.peer.GetMesh().FindNegotiator(0xC3), nullptr);
    // The newcomer is the side that will ask for the direct link, so its negotiator waits to send
    // a request.
    EXPECT_EQ(member.peer.GetMesh().FindNegotiator(0xC3)->GetState(), MeshNegotiator::kToRequest);
    EXPECT_EQ(member.peer.GetMesh().FindNegotiator(0xA1), nullptr) << "no negotiation with the host";

    // The same reply again adds nothing.
    const size_t edges = g.GetEdgeCount();
    BitStream twice(*reply);
    twice.SetCursor(0);
    // A repeated reply runs through the same path, so adding nodes and links has to tolerate ones
    // already there; the graph stays at A, B and C.
    member.peer.OnConnectionResult(0xA1, &twice, kConnectionAccepted, true);
    EXPECT_EQ(g.GetEdgeCount(), edges);
    EXPECT_EQ(g.GetNodeCount(), 3u);
}

TEST_F(Handshake, AMemberTakesDirectLinksOnlyFromMachinesTheHostAnnounced)
{
    Machine member(0xB2);
    // Knowing a host other than itself makes this machine a member, which answers from its graph
    // instead of asking its owner.
    member.peer.GetMesh().SetHostId(0xA1);
    member.peer.GetMesh().GetGraph().AddNode(0xA1, "");
    member.peer.GetMesh().GetGraph().AddNode(0xC3, "");
    // One machine listed in the graph, one unknown, and the member's own id, which is refused as
    // well.
    for (const auto& [from, expected] : std::vector<std::pair<uint64_t, ConnectionResponse>>{
             {0xC3, kConnectionAccepted}, {0xEE, Peer::kRefusedByOwner}, {0xB2, Peer::kRefusedByOwner}}) {
        BitStream request = Request(kProtocol, 0, false);
        BitStream* reply = nullptr;
        EXPECT_EQ(member.peer.OnConnectionRequest(from, kConnectionAccepted, &request, &reply), expected) << from;
        // A reply is built for the refusals too, so the other side can still read the protocol.
        ASSERT_NE(reply, nullptr);
        reply->SetCursor(0);
        EXPECT_EQ(uint32_t(reply->ReadInt32()), kProtocol);
        EXPECT_FALSE(reply->ReadBool()) << "a member's reply carries no host bit";
        // 32 bits of protocol and the host bit, nothing after them: a member passes on no graph,
        // whether it accepts or refuses.
        EXPECT_EQ(reply->GetBitLength(), 33u);
    }
    EXPECT_TRUE(member.owner.asked.empty()) << "a member decides itself";
}

TEST_F(Handshake, OnlyTheFirstAcceptedResultGoesToTheOwnerOnAMember)
{
    Machine member(0xB2);
    // The host's reply built by hand in the order a member reads it: protocol, host bit, then the
    // edge list.
    BitStream hostReply;
    hostReply.WriteInt32(int32_t(kProtocol));
    hostReply.WriteBool(true);
    MsgEdgeList list;
    list.m_aNodes = {0xA1};
    list.Write(hostReply);
    hostReply.SetCursor(0);
    // A refusal first: still the owner's.
    member.peer.OnConnectionResult(0xA1, nullptr, kConnectionNoAnswer, true);
    member.peer.OnConnectionResult(0xA1, &hostReply, kConnectionAccepted, true);
    // The node has to be in the graph before the result arrives, because a member takes links only
    // from announced machines.
    member.peer.GetMesh().GetGraph().AddNode(0xC3, "");
    member.peer.OnConnectionResult(0xC3, nullptr, kConnectionAccepted, false);
    // A failed result after the first acceptance is a mesh matter too: it becomes a mesh event and
    // keeps its value 8. The refusal before that acceptance went to the owner as a plain
    // connection result.
    member.peer.OnConnectionResult(0xC3, nullptr, 8, true);
    std::vector<std::pair<uint8_t, uint8_t>> seen;
    std::deque<NetworkEvent> events;
    member.peer.Update(events);
    // Type and value are taken as pairs in order of arrival, so the comparison covers the order of
    // the events as well.
    for (const NetworkEvent& e : events) seen.emplace_back(e.m_uiType, e.m_uiValue);
    const std::vector<std::pair<uint8_t, uint8_t>> expected = {{NetworkEvent::kConnectionResult, kConnectionNoAnswer},
                                                               {NetworkEvent::kConnectionResult, kConnectionAccepted},
                                                               {NetworkEvent::kMeshConnectionResult, kConnectionAccepted},
                                                               {NetworkEvent::kMeshConnectionResult, 8}};
    EXPECT_EQ(seen, expected);
    ASSERT_TRUE(events[1].m_oData) << "the owner gets the reply";
    // The owner's copy has the full length of the reply, including the protocol and graph the peer
    // has already read.
    EXPECT_EQ(events[1].m_oData->GetByteLength(), hostReply.GetByteLength());

    // The host hands every result to its owner.
    Machine host(0xA1);
    host.peer.SetHost(true);
    host.peer.OnConnectionResult(0xB2, nullptr, kConnectionAccepted, false);
    // A second acceptance is what a member would turn into a mesh event; on the host it has to
    // stay a plain connection result.
    host.peer.OnConnectionResult(0xC3, nullptr, kConnectionAccepted, false);
    std::deque<NetworkEvent> hostEvents;
    host.peer.Update(hostEvents);
    ASSERT_EQ(hostEvents.size(), 2u);
    EXPECT_EQ(hostEvents[1].m_uiType, NetworkEvent::kConnectionResult);
    // The host announced each newcomer and linked it.
    EXPECT_TRUE(host.peer.HasLocalEdge(0xB2));
    EXPECT_TRUE(host.peer.HasLocalEdge(0xC3));
}

TEST_F(Handshake, ARequestCarriesProtocolMaskHostBitAndPayload)
{
    Machine host(0xA1);
    Machine joiner(0xB2);
    host.peer.SetHost(true);
    // The four bytes of the mask all differ, so a swapped byte order would lose required bits and
    // the host would refuse before asking its owner.
    joiner.peer.SetRequiredFeatureMask(0x0102A0B0);
    // The joiner's request as the host's transport hands it over: read it back through the
    // host's rules, which need the same protocol and find the mask's bits.
    host.peer.SetRequiredFeatureMask(0x0102A0B0);
    BitStream payload;
    payload.WriteByte(0x42);
    ASSERT_EQ(joiner.peer.Connect(host.Address(), &payload), 2);
    // At most ten rounds of 50 ms, half a second on the manual clock, ending as soon as the owner
    // has been asked. If the request never arrives, the check below fails instead of the loop
    // hanging.
    for (int i = 0; i < 10 && host.owner.asked.empty(); ++i) {
        host.Update();
        joiner.Update();
        clock.AdvanceMs(50);
    }
    EXPECT_EQ(host.owner.asked, (std::vector<uint64_t>{0xB2}));
    // The payload follows the 65 bits of handshake data; the request is padded to bytes.
    EXPECT_EQ(host.owner.payloads, (std::vector<uint32_t>{15}));
    EXPECT_EQ(host.owner.firstPayloadBytes, (std::vector<int>{0x42}));
}

TEST_F(Handshake, NamesAreCutToThirtyOneBytesOnACharacterBoundary)
{
    Machine m(0xB2);
    m.peer.GetMesh().GetGraph().AddNode(0xC3, "");
    // 15 two-byte letters and then one more: 32 bytes, cut before the last letter.
    m.peer.SetPeerName(0xC3, std::u16string(16, u'\u00E9'));
    // A plain cut at 31 bytes would keep half of the sixteenth letter, so the whole letter goes
    // and 30 bytes remain.
    EXPECT_EQ(m.peer.GetMesh().GetGraph().FindNode(0xC3)->m_sName.size(), 30u);
    m.peer.SetPeerName(0xC3, u"short");
    // A shorter name replaces the old one completely, with no tail left behind.
    EXPECT_EQ(m.peer.GetMesh().GetGraph().FindNode(0xC3)->m_sName, "short");
    m.peer.SetPeerName(0xEE, u"nobody");
    // Naming an unknown machine must not add it to the graph, since being listed there is what
    // lets it link to a member.
    EXPECT_EQ(m.peer.GetMesh().GetGraph().FindNode(0xEE), nullptr);
}

TEST_F(Handshake, AGraphIsTakenOnlyFromAReplyWithTheHostBitAndOnlyFromTheFirstHost)
{
    Machine member(0xB2);
    const auto reply = [](bool hostBit, uint64_t listed) {
        BitStream r;
        r.WriteInt32(int32_t(kProtocol));
        r.WriteBool(hostBit);
        MsgEdgeList list;
        list.m_aNodes = {listed};
        list.Write(r);
        r.SetCursor(0);
        return r;
    };
    BitStream noHostBit = reply(false, 0x77);
    // The result is an acceptance and the graph is well formed; the missing host bit alone makes
    // the member ignore both the sender as host and its list.
    member.peer.OnConnectionResult(0xA1, &noHostBit, kConnectionAccepted, true);
    EXPECT_EQ(member.peer.GetMesh().GetHostId(), 0u);
    EXPECT_FALSE(member.peer.GetMesh().GetGraph().FindNode(0x77));

    BitStream fromHost = reply(true, 0xA1);
    member.peer.OnConnectionResult(0xA1, &fromHost, kConnectionAccepted, true);
    EXPECT_EQ(member.peer.GetMesh().GetHostId(), 0xA1u);
    BitStream secondHost = reply(true, 0x66);
    // Sent with the host bit and an accepted result, so only the host already recorded stands in
    // the way.
    member.peer.OnConnectionResult(0x66, &secondHost, kConnectionAccepted, true);
    EXPECT_EQ(member.peer.GetMesh().GetHostId(), 0xA1u) << "the first host stays";
    EXPECT_EQ(member.peer.GetMesh().GetGraph().GetNodeList(), (std::vector<uint64_t>{0xA1, 0xB2}))
        << "the second machine's graph is not taken, nor is it a member the host announced";
}

TEST_F(Handshake, TransportCallbacksBecomeEventsAndRouteAnswers)
{
    Machine m(0xB2);
    m.peer.GetMesh().SetHostId(0xA1);
    m.peer.GetMesh().GetGraph().AddNode(0xA1, "");
    m.peer.GetMesh().GetGraph().AddNode(0xC3, "");
    m.peer.GetMesh().GetGraph().AddEdge(0xB2, 0xA1);
    m.peer.GetMesh().GetGraph().AddEdge(0xA1, 0xC3);
    RouteInfo route;
    // B has no link to C, so the path runs over A, and the answer names the first machine on it
    // and not the target.
    m.peer.OnRouteRequest(0xC3, 0xB2, 0, &route);
    EXPECT_EQ(route.m_uiNextHop, 0xA1u);
    // Each unmeasured link counts as 500, so B to A and A to C make 1000.
    EXPECT_EQ(route.m_iCost, 1000) << "two links not measured yet";
    m.peer.OnRouteRequest(0x99, 0xB2, 0, &route);
    // The same struct is used again, so the call has to overwrite the earlier answer when there is
    // no route: next hop 0 and cost 666.
    EXPECT_EQ(route.m_uiNextHop, 0u);
    EXPECT_EQ(route.m_iCost, 666);

    m.peer.OnCriticalSituation(kCriticalSilence);
    BitStream data;
    data.WriteByte(32); // a mesh id on a channel of the owner's is the owner's message
    data.SetCursor(0);
    m.peer.OnReceive(0xC3, 4, &data);
    std::deque<NetworkEvent> events;
    m.peer.Update(events);
    // Two events for four callbacks: the route requests answer through their out parameter and
    // leave nothing in the queue.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_uiType, NetworkEvent::kCriticalSituation);
    EXPECT_EQ(events[1].m_uiType, NetworkEvent::kMessageReceived);
    // For a received message the value is the channel it came in on, and the peer id is the
    // sender.
    EXPECT_EQ(events[1].m_uiValue, 4);
    EXPECT_EQ(events[1].m_uiPeerId, 0xC3u);
    events.clear();
    m.peer.Update(events);
    EXPECT_TRUE(events.empty()) << "each event is handed over once";
}
