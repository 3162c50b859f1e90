// The mesh's handling of graph messages from the machine the transport verified as their
// sender: what each sender may say, malformed messages refused whole and counted, and the
// negotiators' steps, turns and outcomes.
#include <gtest/gtest.h>

#include <functional>

#include "PeerTestSupport.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/mesh/P2PMessage.h"

using namespace NET;
using namespace PeerTest;

namespace peer_mesh_test {

constexpr uint64_t kLocal = 0xB2;
constexpr uint64_t kHost = 0xA1;
constexpr uint64_t kOther = 0xC3;
// Neither the fixture nor any test adds this id to the graph, so it plays a verified sender that
// the mesh has no node for.
constexpr uint64_t kStranger = 0xEE;

// Writing leaves the cursor behind the last bit, so the stream is rewound before it is returned; a
// reader starting at the end would find nothing.
BitStream Written(const P2PMessage& m)
{
    BitStream s;
    m.Write(s);
    s.SetCursor(0); // as received
    return s;
}

// The cookie defaults to 0 for the kinds these tests send without one, such as accept and abort.
MsgNegotiateResponse Negotiate(int32_t type, uint32_t cookie = 0)
{
    MsgNegotiateResponse m;
    m.m_iType = type;
    m.m_uiCookie = cookie;
    return m;
}

// A member that joined host 0xA1 and knows 0xC3; its peer is started on loopback.
struct MemberMesh : ::testing::Test {
    // Declared ahead of member: members are built in declaration order and destroyed in reverse,
    // so the manual clock is in place before the peer starts and until it is gone.
    ScopedManualClock clock;
    // With kLater the resolver offers no direct address and leaves each negotiation open, so a
    // test decides the outcome itself by calling the mesh.
    Machine member{kLocal, TestResolver::kLater};
    PeerMesh& mesh = member.peer.GetMesh();
    MeshGraph& graph = mesh.GetGraph();

    // Builds the chain 0xB2 - 0xA1 - 0xC3 by hand instead of through a host's reply. There is no
    // edge between 0xB2 and 0xC3, so the route between them runs through the host.
    MemberMesh()
    {
        mesh.SetHostId(kHost);
        graph.AddNode(kHost, "");
        graph.AddNode(kOther, "");
        graph.AddEdge(kLocal, kHost);
        graph.AddEdge(kHost, kOther);
    }
    // As the transport hands over a message on the mesh channel.
    void Receive(const P2PMessage& m, uint64_t sender)
    {
        BitStream s = Written(m);
        // The sender goes in beside the bytes and independently of any id inside them, which lets
        // a test pair any message with any sender. The 1 is the first of the two mesh channels
        // Machine passes to Initialise.
        member.peer.OnReceive(sender, 1, &s);
    }
    // For input that no message class would write; the first byte is the message id.
    void ReceiveBytes(const std::vector<uint8_t>& bytes, uint64_t sender)
    {
        BitStream s(bytes.data(), uint32_t(bytes.size()));
        member.peer.OnReceive(sender, 1, &s);
    }
    // Null when there is no negotiation with that machine. Look it up again after each Update
    // instead of keeping the pointer, since an update removes negotiators that have ended.
    MeshNegotiator* Negotiator(uint64_t id) { return mesh.FindNegotiator(id); }
};

} // namespace peer_mesh_test

using namespace peer_mesh_test;

// Runs a table of messages that must leave the graph and the negotiators alone and raise the
// refused count by exactly one each. Messages of the same kinds then come from rightful senders
// and must take effect without moving the count.
TEST_F(MemberMesh, EachMessageIsTakenOnlyFromASenderItBelongsTo)
{
    // The pair holds indices into m_aNodes, so {0, 1} links the host to 0x77.
    MsgEdgeList list;
    list.m_aNodes = {kHost, 0x77};
    list.m_aPairs = {{0, 1}};
    MsgGraphRefresh refreshOfOther;
    refreshOfOther.m_oNode.m_uiPeerId = kOther;
    refreshOfOther.m_oNode.m_iBytesSent = 5;
    // The rows share one mesh and run in order, so each must leave the graph as it found it for
    // the next one to mean anything. The lambdas capture by reference and are called while the
    // locals are still alive.
    struct Case {
        const char* what;
        std::function<void()> send;
        std::function<bool()> unchanged;
    } refused[] = {
        {"a graph outside the host's reply, even from the host", [&] { Receive(list, kHost); },
         [&] { return !graph.FindNode(0x77); }},
        {"an announcement from a member", [&] { Receive(MsgNewNode(0x66), kOther); }, [&] { return !graph.FindNode(0x66); }},
        {"an announcement of the local machine", [&] { Receive(MsgNewNode(kLocal), kHost); }, [&] { return true; }},
        {"a new link between two others", [&] { Receive(MsgNewConn(kLocal, kOther), kHost); },
         [&] { return !graph.FindEdge(kLocal, kOther); }},
        {"a lost link between two others", [&] { Receive(MsgDelConn(kHost, kOther), kStranger); },
         [&] { return graph.FindEdge(kHost, kOther) != nullptr; }},
        {"another machine's figures", [&] { Receive(refreshOfOther, kHost); },
         [&] { return graph.FindNode(kOther)->m_oStats.m_iBytesSent == 0; }},
        {"a negotiation request from a machine outside the graph", [&] { Receive(Negotiate(MsgNegotiateResponse::kRequest, 9), kStranger); },
         [&] { return Negotiator(kStranger) == nullptr; }},
        {"a message naming the local machine as its sender", [&] { Receive(MsgNewConn(kLocal, kOther), kLocal); },
         [&] { return !graph.FindEdge(kLocal, kOther); }},
    };
    // Outlives the loop with the value 8, one for each row, and serves below to show that the
    // accepted messages added nothing.
    uint32_t count = 0;
    for (const Case& c : refused) {
        c.send();
        EXPECT_TRUE(c.unchanged()) << c.what;
        EXPECT_EQ(mesh.GetRefusedCount(), ++count) << c.what;
    }

    // The same messages from the machine they belong to are taken.
    Receive(MsgNewNode(0x66), kHost);
    EXPECT_TRUE(graph.FindNode(0x66));
    // Starts as true so that the EXPECT_FALSE below proves the call wrote to it.
    bool direct = true;
    EXPECT_EQ(member.peer.GetNetworkManager()->GetConnectionState(0x66, &direct), AbstractNetConnection::kConnected);
    EXPECT_FALSE(direct) << "an announced machine is reached through the mesh at once";
    // Comes after the announcement because it needs 0x66 in the graph. The edge is then looked up
    // with its ends swapped, so the order in which they are named does not matter.
    Receive(MsgNewConn(kOther, 0x66), kOther);
    EXPECT_TRUE(graph.FindEdge(0x66, kOther));
    // The very message refused from 0xEE above; here the sender is one end of the link.
    Receive(MsgDelConn(kHost, kOther), kOther);
    EXPECT_FALSE(graph.FindEdge(kHost, kOther));
    // Losing its only link did not remove 0xC3 from the graph, so its own figures still find a
    // node to land on.
    Receive(refreshOfOther, kOther);
    EXPECT_EQ(graph.FindNode(kOther)->m_oStats.m_iBytesSent, 5);
    Receive(Negotiate(MsgNegotiateResponse::kRequest, 9), kOther);
    ASSERT_NE(Negotiator(kOther), nullptr);
    EXPECT_EQ(Negotiator(kOther)->GetCookie(), 9u);
    EXPECT_EQ(mesh.GetRefusedCount(), count);
    // Messages of other kinds from a machine without a negotiation mean nothing.
    Receive(Negotiate(MsgNegotiateResponse::kAccept), 0x66);
    EXPECT_EQ(Negotiator(0x66), nullptr);
    // Ignored is not the same as refused: a well-formed message with no negotiation to act on is
    // dropped without being counted.
    EXPECT_EQ(mesh.GetRefusedCount(), count);
}

// Sends truncated or impossible messages and checks that none is applied in part: the node and
// edge counts stay put while the refused count rises by one each time.
TEST_F(MemberMesh, MalformedMessagesAreRefusedWholeAndCounted)
{
    const std::vector<std::vector<uint8_t>> bad = {
        {32, 1, 0, 0},                                                       // short link
        {34, 0, 0, 0, 0, 0, 0, 0, 0},                                        // announcement of id 0
        {36, 0xC3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 1}, // an entry that is not there
        {43, 4, 0, 0, 0, 0, 0},                                             // type beyond abort, short
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        const size_t nodes = graph.GetNodeCount();
        const size_t edges = graph.GetEdgeCount();
        // Row 1 is the announcement, which is taken from the host alone. From 0xC3 it would be
        // refused for its sender and the zero id would go untested.
        ReceiveBytes(bad[i], i == 1 ? kHost : kOther);
        EXPECT_EQ(mesh.GetRefusedCount(), i + 1) << i;
        EXPECT_EQ(graph.GetNodeCount(), nodes) << i;
        EXPECT_EQ(graph.GetEdgeCount(), edges) << i;
    }
    // Inside the host's reply, an edge list whose index lies past its nodes is refused whole.
    BitStream reply;
    // The reply opens with the protocol number and a bool, and the edge list follows directly
    // behind them.
    reply.WriteInt32(int32_t(kProtocol));
    reply.WriteBool(true);
    // Message id 37, 2 nodes, 1 pair, then 0x77 and 0xA1 in eight bytes each, then the pair (0,
    // 2). Two nodes allow the indices 0 and 1, so 2 lies just past the end. The node 0x77 is well
    // formed by itself, so its absence from the graph shows that the pairs are checked before any
    // node is added.
    const std::vector<uint8_t> list = {37, 2, 1, 0x77, 0, 0, 0, 0, 0, 0, 0, 0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    reply.WriteBytes(list.data(), int32_t(list.size()));
    reply.SetCursor(0);
    member.peer.OnConnectionResult(kHost, &reply, kConnectionAccepted, true);
    EXPECT_FALSE(graph.FindNode(0x77));
    // Four rows above plus this list make 5.
    EXPECT_EQ(mesh.GetRefusedCount(), bad.size() + 1);
    // Ids outside the mesh's range on the mesh channel are the owner's messages.
    ReceiveBytes({45, 1, 2}, kOther);
    std::deque<NetworkEvent> events;
    // The message is handed to the owner as an event by Update. The last event is the one examined
    // because the accepted connection above may have queued others ahead of it.
    member.peer.Update(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().m_uiType, NetworkEvent::kMessageReceived);
    EXPECT_EQ(events.back().m_uiValue, 1);
}

// The host's refresh claims 300 for both of its links. The one to 0xC3 takes that value, while the
// one to this machine keeps the 40 measured here.
TEST_F(MemberMesh, ARefreshListingOurOwnLinkKeepsOurMeasurement)
{
    EdgeStats measured;
    measured.m_fLatency = 40.0f;
    graph.SetEdgeStats(kLocal, kHost, measured);
    MsgGraphRefresh r;
    r.m_oNode.m_uiPeerId = kHost;
    EdgeStats theirs;
    theirs.m_fLatency = 300.0f;
    // An entry names the far end of a link whose near end is the node the refresh describes, so
    // {kOther, theirs} is about the link 0xA1 - 0xC3.
    r.m_aEntries = {{kLocal, theirs}, {kOther, theirs}};
    Receive(r, kHost);
    EXPECT_EQ(graph.FindEdge(kLocal, kHost)->m_oStats.m_fLatency, 40.0f);
    EXPECT_EQ(graph.FindEdge(kHost, kOther)->m_oStats.m_fLatency, 300.0f);
}

// Follows two responders through their turns. The one whose turn it is moves a single step per
// Update: from kWaiting to kToAccept, then the accept goes out, then the resolver is started. The
// other stays in kWaiting throughout.
TEST_F(MemberMesh, TwoWaitingRespondersAreAnsweredOneAtATimeLowestIdFirst)
{
    graph.AddNode(0x20, "");
    graph.AddNode(0x30, "");
    // 0x30 asks before 0x20, so arrival order and id order disagree and the test can tell which of
    // them decides.
    Receive(Negotiate(MsgNegotiateResponse::kRequest, 3), 0x30);
    Receive(Negotiate(MsgNegotiateResponse::kRequest, 2), 0x20);
    ASSERT_TRUE(Negotiator(0x20) && Negotiator(0x30));
    EXPECT_EQ(Negotiator(0x20)->GetState(), MeshNegotiator::kWaiting);
    member.Update();
    EXPECT_EQ(Negotiator(0x20)->GetState(), MeshNegotiator::kToAccept);
    EXPECT_EQ(Negotiator(0x30)->GetState(), MeshNegotiator::kWaiting);
    member.Update(); // accept sent
    member.Update(); // NAT negotiation started
    EXPECT_EQ(Negotiator(0x20)->GetState(), MeshNegotiator::kInProgress);
    EXPECT_EQ(Negotiator(0x30)->GetState(), MeshNegotiator::kWaiting) << "waits while the earlier one runs";
    ASSERT_EQ(member.resolver.started.size(), 1u);
    EXPECT_EQ(member.resolver.started[0].remote, 0x20u);
    // This is the cookie from 0x20's request; a responder passes on the one it was given.
    EXPECT_EQ(member.resolver.started[0].cookie, 2u);
    EXPECT_TRUE(member.resolver.started[0].initiator) << "the responder's role flag: it connects";

    // A responder leaves giving up to the initiator: a failed negotiation or a refused
    // connection changes nothing on this side.
    mesh.OnNegotiationFailed(0x20);
    mesh.OnConnectionResult(0x20, false);
    EXPECT_EQ(Negotiator(0x20)->GetState(), MeshNegotiator::kInProgress);
    EXPECT_TRUE(member.resolver.cancelled.empty());

    // The link to 0x20 comes up: its negotiation ends (cancelling the kit's), 0x30's turn.
    mesh.OnConnectionResult(0x20, true);
    // The resolver is cancelled inside the call, but the negotiator is removed by the next Update,
    // which also gives 0x30 its turn.
    EXPECT_EQ(member.resolver.cancelled, (std::vector<uint32_t>{2}));
    member.Update();
    EXPECT_EQ(Negotiator(0x20), nullptr);
    EXPECT_EQ(Negotiator(0x30)->GetState(), MeshNegotiator::kToAccept);
}

// Walks the initiating side through permission, request, accept and start, and through its ways of
// ending. The parts build on each other: 0x40 fails first so that 0x50 gets its turn, and 0xC3
// waits from the first reply until the retry at the end.
TEST_F(MemberMesh, InitiatorSteps)
{
    // Permission refused: the request waits.
    member.owner.mayNegotiate = false;
    graph.AddNode(0x40, "");
    graph.AddNode(0x50, "");
    BitStream reply;
    reply.WriteInt32(int32_t(kProtocol));
    reply.WriteBool(true);
    MsgEdgeList list;
    list.m_aNodes = {kHost, 0x40, 0x50};
    list.Write(reply);
    reply.SetCursor(0);
    member.peer.OnConnectionResult(kHost, &reply, kConnectionAccepted, true);
    // The list does not name 0xC3, yet it gets a negotiator as well, since the fixture had already
    // put it in the graph.
    ASSERT_TRUE(Negotiator(0x40) && Negotiator(0x50) && Negotiator(kOther));
    member.Update();
    // Without the owner's permission the update sends no request and the state holds, to be tried
    // again by a later update.
    EXPECT_EQ(Negotiator(0x40)->GetState(), MeshNegotiator::kToRequest);

    // An accept to an initiator not waiting for one fails it.
    Receive(Negotiate(MsgNegotiateResponse::kAccept), 0x40);
    EXPECT_EQ(Negotiator(0x40)->GetState(), MeshNegotiator::kFailed);

    member.owner.mayNegotiate = true;
    member.Update();
    EXPECT_EQ(Negotiator(0x40), nullptr) << "failed negotiations go at the next update";
    ASSERT_NE(Negotiator(0x50), nullptr);
    // The same update that removed 0x40 also brought 0x50 to kRequested.
    EXPECT_EQ(Negotiator(0x50)->GetState(), MeshNegotiator::kRequested);
    const uint32_t cookie = Negotiator(0x50)->GetCookie();
    // An initiator brings its own cookie, and TestResolver hands out values from 0x1001 upwards,
    // so 0 would mean none had been set.
    EXPECT_NE(cookie, 0u);
    Receive(Negotiate(MsgNegotiateResponse::kAccept), 0x50);
    EXPECT_EQ(Negotiator(0x50)->GetState(), MeshNegotiator::kToNegotiate);
    member.Update();
    EXPECT_EQ(Negotiator(0x50)->GetState(), MeshNegotiator::kInProgress);
    EXPECT_FALSE(member.resolver.started.back().initiator) << "the initiator waits for the other side to connect";

    // The kit gives up: the initiator aborts.
    mesh.OnNegotiationFailed(0x50);
    EXPECT_EQ(Negotiator(0x50)->GetState(), MeshNegotiator::kAborted);
    // The cancel must carry the cookie the negotiation was started with, as that is all the
    // resolver is given to find it by.
    EXPECT_EQ(member.resolver.cancelled.back(), cookie);

    // A refused direct connection ends an initiator's negotiation as a failed one does.
    graph.AddNode(0x60, "");
    // The first use read the reply to its end, so it is rewound to serve again. Accepting it a
    // second time creates the negotiator for 0x60, which joined the graph in between.
    reply.SetCursor(0);
    member.peer.OnConnectionResult(kHost, &reply, kConnectionAccepted, true);
    ASSERT_NE(Negotiator(0x60), nullptr);
    mesh.OnConnectionResult(0x60, false);
    EXPECT_EQ(Negotiator(0x60)->GetState(), MeshNegotiator::kAborted);

    // A retry swaps the roles and takes the new cookie.
    ASSERT_NE(Negotiator(kOther), nullptr);
    // No accept is needed after a retry: the negotiator goes straight to kToNegotiate.
    Receive(Negotiate(MsgNegotiateResponse::kRetry, 77), kOther);
    EXPECT_EQ(Negotiator(kOther)->GetState(), MeshNegotiator::kToNegotiate);
    EXPECT_EQ(Negotiator(kOther)->GetCookie(), 77u);
    // True is the responder's role, so this machine is now the side that connects.
    EXPECT_TRUE(Negotiator(kOther)->GetRoleFlag());
    Receive(Negotiate(MsgNegotiateResponse::kAbort), kOther);
    EXPECT_EQ(Negotiator(kOther)->GetState(), MeshNegotiator::kAborted);
}

// The address in the request makes waiting, accept and resolver unnecessary: the connection
// attempt begins inside Receive, without an Update.
TEST_F(MemberMesh, ARequestWithAnAddressIsAnsweredByConnectingAtOnce)
{
    // 0xC3 is reached through the mesh until now.
    UGNetAddress meshOnly;
    // An address with nothing but an id in it, for a connection that is to be relayed.
    meshOnly.SetPeerId(kOther);
    ASSERT_EQ(member.peer.GetNetworkManager()->Connect(meshOnly, nullptr, UGNetworkManager::kConnectRelayed), 1);
    member.peer.OnConnectionResult(kHost, nullptr, kConnectionAccepted, true); // first connection done
    MsgNegotiateResponse request = Negotiate(MsgNegotiateResponse::kRequest);
    request.m_bHasAddress = true;
    // Nobody has to answer on this port, because the test looks no further than kConnecting.
    request.m_oAddress = UGNetAddress(kPeerLoopbackIp, 40123);
    request.m_oAddress.SetPeerId(0x999); // the record's id is not believed
    Receive(request, kOther);
    ASSERT_NE(Negotiator(kOther), nullptr);
    EXPECT_EQ(Negotiator(kOther)->GetState(), MeshNegotiator::kInProgress);
    SharedHandle<UGNetConnection> c = member.peer.GetNetworkManager()->FindConnectionByPeerId(kOther);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetState(), AbstractNetConnection::kConnecting);
    EXPECT_EQ(c->GetAddress().GetPort(), 40123);
    EXPECT_TRUE(member.resolver.started.empty());
    // The connection is filed under the verified sender 0xC3 and not under the id written in the
    // address.
    EXPECT_FALSE(member.peer.GetNetworkManager()->FindConnectionByPeerId(0x999));
}

// Plays the same request against each way the resolver can answer. The kLater row has to stay
// last, because the code after the loop resolves the negotiation it leaves open.
TEST_F(MemberMesh, ResolverOutcomes)
{
    struct Case {
        TestResolver::Mode mode;
        MeshNegotiator::State after;
        bool connects;
    } cases[] = {
        {TestResolver::kRefuse, MeshNegotiator::kFailed, false},
        {TestResolver::kKnownAtOnce, MeshNegotiator::kInProgress, true},
        {TestResolver::kLater, MeshNegotiator::kInProgress, false},
    };
    for (const Case& c : cases) {
        member.resolver.mode = c.mode;
        member.resolver.knownAddress = UGNetAddress(kPeerLoopbackIp, 40999);
        // Reset clears the local node too, and the peer's start is not repeated, so the node is
        // put back by hand before the others. No edges are needed: a request is taken from any
        // other machine in the graph.
        mesh.Reset();
        graph.SetLocalNode(kLocal, "");
        mesh.SetHostId(kHost);
        graph.AddNode(kHost, "");
        graph.AddNode(kOther, "");
        Receive(Negotiate(MsgNegotiateResponse::kRequest, 5), kOther);
        member.Update(); // its turn
        member.Update(); // accept sent
        member.Update(); // negotiation started
        EXPECT_EQ(member.resolver.started.back().cookie, 5u);
        // kFailed cannot be observed from here, so in this row the value merely selects the check
        // for a missing negotiator.
        if (c.after == MeshNegotiator::kFailed) {
            EXPECT_EQ(Negotiator(kOther), nullptr) << "failed, and removed in the same update";
        } else {
            ASSERT_NE(Negotiator(kOther), nullptr);
            EXPECT_EQ(Negotiator(kOther)->GetState(), c.after) << c.mode;
        }
        const bool connecting = bool(member.peer.GetNetworkManager()->FindConnectionByPeerId(kOther));
        EXPECT_EQ(connecting, c.connects) << c.mode;
    }
    // Resolved later: the responder connects to the address found.
    mesh.OnAddressResolved(kOther, UGNetAddress(kPeerLoopbackIp, 40777));
    SharedHandle<UGNetConnection> c = member.peer.GetNetworkManager()->FindConnectionByPeerId(kOther);
    ASSERT_TRUE(c);
    // 40777 differs from the 40999 in knownAddress, so the port shows that the resolved address
    // was used.
    EXPECT_EQ(c->GetAddress().GetPort(), 40777);
}

TEST_F(MemberMesh, LosingTheLinkToAMachineTellsTheOthers)
{
    // A direct link beside the route through the host, so that losing it still leaves 0xC3
    // reachable.
    graph.AddEdge(kLocal, kOther);
    EXPECT_FALSE(member.peer.OnDisconnection(kOther, kDisconnectTimeout)) << "it stays reachable through the mesh";
    EXPECT_FALSE(graph.FindEdge(kLocal, kOther));
    EXPECT_TRUE(graph.FindNode(kOther)) << "the machine outlives its last link of ours";
    std::deque<NetworkEvent> events;
    member.peer.Update(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().m_uiType, NetworkEvent::kConnectionClosed);
    EXPECT_EQ(events.front().m_uiPeerId, kOther);

    Receive(Negotiate(MsgNegotiateResponse::kRequest, 5), kOther);
    ASSERT_NE(Negotiator(kOther), nullptr);
    // Unlike the timeout above, a disconnect asked for by this side removes the node. The
    // negotiator is marked kFinished and can still be found because no Update has run since.
    member.peer.Disconnect(kOther);
    EXPECT_FALSE(graph.FindNode(kOther));
    EXPECT_EQ(Negotiator(kOther)->GetState(), MeshNegotiator::kFinished);
}
