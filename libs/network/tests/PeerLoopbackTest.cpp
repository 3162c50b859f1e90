// Three machines of one match in one process over real loopback UDP, on the hand-driven
// clock: B and C join host A, learn each other from the host's graph and its announcement,
// negotiate through A, and link directly; their routes move from A to the direct link.
#include <gtest/gtest.h>

#include <functional>

#include "PeerTestSupport.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/transport/TransportRandom.h"

using namespace NET;
using namespace PeerTest;

namespace peer_loopback_test {

struct ThreeMachines : ::testing::Test {
    ScopedManualClock clock;
    ThreeMachines() { TransportRandom::Seed(77); }

    // Frames of 50 ms on every machine until the condition holds, at most `limit`.
    bool RunUntil(std::initializer_list<Machine*> all, const std::function<bool()>& done, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            for (Machine* m : all) m->Update();
            clock.AdvanceMs(50);
        }
        return done();
    }
};

} // namespace peer_loopback_test

using namespace peer_loopback_test;

TEST_F(ThreeMachines, MembersJoinTheHostLearnEachOtherAndLinkDirectly)
{
    Machine a(0xA1), b(0xB2), c(0xC3);
    a.peer.SetHost(true);

    ASSERT_EQ(b.peer.Connect(a.Address(), nullptr), 2);
    ASSERT_TRUE(RunUntil({&a, &b}, [&] { return b.peer.HasLocalEdge(0xA1) && a.peer.HasLocalEdge(0xB2); }));
    EXPECT_EQ(b.peer.GetMesh().GetHostId(), 0xA1u);
    ASSERT_EQ(b.Events(NetworkEvent::kConnectionResult).size(), 1u);
    EXPECT_EQ(b.Events(NetworkEvent::kConnectionResult)[0].m_uiValue, 0);
    EXPECT_FALSE(b.peer.IsFirstConnectionPending());
    EXPECT_EQ(a.owner.asked, (std::vector<uint64_t>{0xB2}));

    ASSERT_EQ(c.peer.Connect(a.Address(), nullptr), 2);
    // C learns B from the host's graph in its reply, B learns C from the host's announcement;
    // each then reaches the other through A.
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] {
        return c.peer.GetMesh().GetGraph().FindNode(0xB2) && b.peer.GetMesh().GetGraph().FindNode(0xC3);
    }, 40));
    EXPECT_TRUE(c.peer.HasEdge(0xA1, 0xB2)) << "from the host's graph";
    EXPECT_EQ(c.peer.GetMesh().GetHostId(), 0xA1u);

    // The newcomer asks the older member; the direct link comes up and both negotiators end.
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] { return b.Direct(0xC3) && c.Direct(0xB2); }));
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] {
        return b.peer.HasLocalEdge(0xC3) && c.peer.HasLocalEdge(0xB2) && a.peer.HasEdge(0xB2, 0xC3) &&
               b.peer.GetMesh().GetNegotiators().empty() && c.peer.GetMesh().GetNegotiators().empty();
    }));
    EXPECT_EQ(b.peer.GetMesh().GetRoute(0xC3, 0xB2, 0).m_uiNextHop, 0xC3u);
    EXPECT_EQ(c.peer.GetMesh().GetRoute(0xB2, 0xC3, 0).m_uiNextHop, 0xB2u);
    // The members' link is the mesh's own, not the owner's to act on.
    ASSERT_EQ(c.Events(NetworkEvent::kMeshConnectionResult).size(), 1u);
    EXPECT_EQ(c.Events(NetworkEvent::kMeshConnectionResult)[0].m_uiPeerId, 0xB2u);
    EXPECT_EQ(b.Events(NetworkEvent::kMeshConnectionResult).size(), 1u);
    EXPECT_EQ(b.peer.GetMesh().GetRefusedCount() + c.peer.GetMesh().GetRefusedCount() + a.peer.GetMesh().GetRefusedCount(), 0u);
    EXPECT_TRUE(c.resolver.started.empty()) << "a directly reachable machine needs no NAT negotiation";

    // Messages between the members now go straight; a message on a channel of the owner's
    // arrives as an event.
    BitStream hello;
    hello.WriteByte(0x07);
    hello.WriteInt32(1234);
    ASSERT_TRUE(b.peer.SendTo(0xC3, hello, 4, kQueueDefault, kModeDefault));
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] { return !c.Events(NetworkEvent::kMessageReceived).empty(); }, 20));
    const NetworkEvent got = c.Events(NetworkEvent::kMessageReceived)[0];
    EXPECT_EQ(got.m_uiPeerId, 0xB2u);
    EXPECT_EQ(got.m_uiValue, 4);
    ASSERT_TRUE(got.m_oData);
    EXPECT_EQ(got.m_oData->GetByteLength(), 5u);

    // Every machine now holds the same triangle.
    for (Machine* m : {&a, &b, &c})
        for (uint64_t id : {uint64_t(0xA1), uint64_t(0xB2), uint64_t(0xC3)}) EXPECT_EQ(m->peer.GetEdgeCount(id), 2u) << m->id << " " << id;
    EXPECT_EQ(a.peer.GetEdgeCount(0x99), 0u);

    // The host speaks to every member at once.
    BitStream all;
    all.WriteByte(0x08);
    a.peer.SendToAllNodes(all, 4, kQueueDefault, kModeDefault);
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] {
        return b.Events(NetworkEvent::kMessageReceived).size() == 1 && c.Events(NetworkEvent::kMessageReceived).size() == 2;
    }, 20));
    EXPECT_EQ(b.Events(NetworkEvent::kMessageReceived)[0].m_uiPeerId, 0xA1u);
    EXPECT_TRUE(a.Events(NetworkEvent::kMessageReceived).empty());
}

TEST_F(ThreeMachines, RoutesBetweenMembersGoThroughTheHostUntilTheDirectLinkStands)
{
    Machine a(0xA1), b(0xB2), c(0xC3);
    a.peer.SetHost(true);
    // C's owner holds the negotiation back: the members reach each other only through A.
    c.owner.mayNegotiate = false;
    ASSERT_EQ(b.peer.Connect(a.Address(), nullptr), 2);
    ASSERT_TRUE(RunUntil({&a, &b}, [&] { return b.peer.HasLocalEdge(0xA1); }));
    ASSERT_EQ(c.peer.Connect(a.Address(), nullptr), 2);
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] {
        return c.peer.HasLocalEdge(0xA1) && b.peer.HasEdge(0xA1, 0xC3) && a.peer.HasLocalEdge(0xC3);
    }));
    // Let both ends measure their links (every 2 s) and tell the others (every 5 s).
    for (int i = 0; i < 120; ++i) {
        for (Machine* m : {&a, &b, &c}) m->Update();
        clock.AdvanceMs(50);
    }
    EXPECT_EQ(b.peer.GetMesh().GetRoute(0xC3, 0xB2, 0).m_uiNextHop, 0xA1u);
    EXPECT_EQ(c.peer.GetMesh().GetRoute(0xB2, 0xC3, 0).m_uiNextHop, 0xA1u);
    EXPECT_FALSE(b.Direct(0xC3));
    const MeshEdge* viaHost = b.peer.GetMesh().GetGraph().FindEdge(0xB2, 0xA1);
    ASSERT_NE(viaHost, nullptr);
    EXPECT_LT(viaHost->m_oStats.m_fLatency, 500.0f) << "measured, no longer the default";
    const MeshEdge* farLink = b.peer.GetMesh().GetGraph().FindEdge(0xA1, 0xC3);
    ASSERT_NE(farLink, nullptr);
    EXPECT_LT(farLink->m_oStats.m_fLatency, 500.0f) << "taken from A's refresh";
    const int32_t relayedCost = b.peer.GetRouteCost(0xC3);
    EXPECT_EQ(relayedCost, int32_t(viaHost->m_oStats.m_fLatency + farLink->m_oStats.m_fLatency));

    // A relayed message from B reaches C as B's.
    BitStream note;
    note.WriteInt32(99);
    ASSERT_TRUE(b.peer.SendTo(0xC3, note, 4, kQueueDefault, kModeDefault));
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] { return !c.Events(NetworkEvent::kMessageReceived).empty(); }, 20));
    EXPECT_EQ(c.Events(NetworkEvent::kMessageReceived)[0].m_uiPeerId, 0xB2u);

    c.owner.mayNegotiate = true;
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] { return b.Direct(0xC3) && c.Direct(0xB2); }));
    ASSERT_TRUE(RunUntil({&a, &b, &c}, [&] {
        return b.peer.GetMesh().GetRoute(0xC3, 0xB2, 0).m_uiNextHop == 0xC3u &&
               c.peer.GetMesh().GetRoute(0xB2, 0xC3, 0).m_uiNextHop == 0xB2u;
    }, 100));
    EXPECT_LT(b.peer.GetRouteCost(0xC3), relayedCost);
}
