// The match graph: result codes, routes with their costs and tie-breaks, the traffic
// penalty, refreshes that must not overwrite local measurements, edge lists, and routes
// that would send a message back where it came from.
#include <gtest/gtest.h>

#include "libs/network/mesh/MeshGraph.h"

namespace mesh_graph_test {

using NET::MeshGraph;

// Links a graph from (a, b, latency) triples; every node is created on first mention.
void Link(MeshGraph& g, std::initializer_list<std::tuple<uint64_t, uint64_t, float>> edges)
{
    for (const auto& [a, b, latency] : edges) {
        g.AddNode(a, "");
        g.AddNode(b, "");
        ASSERT_EQ(g.AddEdge(a, b), MeshGraph::kOk);
        NET::EdgeStats s;
        s.m_fLatency = latency;
        g.SetEdgeStats(a, b, s);
    }
}

TEST(MeshGraph, ResultCodes)
{
    MeshGraph g;
    EXPECT_EQ(g.AddNode(1, "one"), MeshGraph::kOk);
    EXPECT_EQ(g.AddNode(1, "again"), MeshGraph::kNodeExists);
    EXPECT_EQ(g.FindNode(1)->m_sName, "one");
    EXPECT_EQ(g.AddNode(0, ""), MeshGraph::kUnknownNode);
    EXPECT_EQ(g.AddEdge(1, 2), MeshGraph::kUnknownNode);
    g.AddNode(2, "");
    g.AddNode(3, "");
    EXPECT_EQ(g.AddEdge(1, 2), MeshGraph::kOk);
    EXPECT_EQ(g.AddEdge(2, 1), MeshGraph::kEdgeExists);
    EXPECT_EQ(g.FindEdge(2, 1), g.FindEdge(1, 2)); // one edge shared by both ends
    EXPECT_EQ(g.FindEdge(1, 2)->m_uiFirst, 1u);
    EXPECT_EQ(g.AddEdge(1, 3), MeshGraph::kOk);
    EXPECT_EQ(g.GetNeighbours(1), (std::vector<uint64_t>{2, 3}));
    EXPECT_EQ(g.RemoveEdge(2, 3), MeshGraph::kNoEdge);
    EXPECT_EQ(g.RemoveEdge(1, 3), MeshGraph::kLastEdgeRemoved);
    EXPECT_NE(g.FindNode(3), nullptr); // a node outlives its last edge
    EXPECT_EQ(g.RemoveNode(9), MeshGraph::kUnknownNode);
    EXPECT_EQ(g.RemoveNode(1), MeshGraph::kOk);
    EXPECT_EQ(g.GetEdgeCount(), 0u);
    EXPECT_TRUE(g.GetNeighbours(2).empty());
}

TEST(MeshGraph, OnlyTheLocalNodeHasNoRoutes)
{
    MeshGraph g;
    g.SetLocalNode(5, "me");
    for (uint64_t destination : {uint64_t(0), uint64_t(5), uint64_t(6), ~uint64_t(0)}) {
        const NET::RouteInfo r = g.GetRoute(destination, 5, 0);
        EXPECT_EQ(r.m_uiNextHop, 0u);
        EXPECT_EQ(r.m_iCost, MeshGraph::kNoRouteCost);
    }
}

TEST(MeshGraph, EqualCostsGoThroughTheLowerId)
{
    for (bool reversed : {false, true}) {
        MeshGraph g;
        g.SetLocalNode(1, "");
        if (reversed)
            Link(g, {{1, 3, 50}, {3, 4, 50}, {1, 2, 50}, {2, 4, 50}});
        else
            Link(g, {{1, 2, 50}, {2, 4, 50}, {1, 3, 50}, {3, 4, 50}});
        const NET::RouteInfo r = g.GetRoute(4, 1, 0);
        EXPECT_EQ(r.m_uiNextHop, 2u);
        EXPECT_EQ(r.m_iCost, 100); // the ping intervals along the path
        EXPECT_EQ(g.GetRouteCost(4), 100);
        EXPECT_EQ(g.GetRouteCost(99), 500); // unknown: the cost of an unmeasured link
    }
}

TEST(MeshGraph, TrafficPenaltyOfSteppingIntoABusyMachine)
{
    MeshGraph g;
    Link(g, {{1, 2, 30}});
    const NET::DefaultRouterHelper helper(g.GetNodes());
    const NET::MeshEdge* edge = g.FindEdge(1, 2);
    const struct {
        int32_t bytesSent;
        float cost;
    } cases[] = {{0, 30}, {8908, 30}, {20787, 430}, {100000, 430}, {14847, 30 + float(400.0 * 5939 / 11879)}};
    for (const auto& c : cases) {
        NET::NodeStats s;
        s.m_iBytesSent = c.bytesSent;
        EXPECT_FLOAT_EQ(helper.EdgeCost(edge, &s), c.cost) << c.bytesSent;
    }
    EXPECT_EQ(helper.EdgeCost(nullptr, nullptr), 5000.0f);
    EXPECT_EQ(helper.HopCost(1, 3), 5000.0f);
    EXPECT_EQ(helper.HopCost(1, 2), 30.0f);

    // A busy machine is avoided when another path is cheaper with its penalty counted.
    MeshGraph route;
    route.SetLocalNode(1, "");
    Link(route, {{1, 2, 50}, {2, 4, 50}, {1, 3, 50}, {3, 4, 50}});
    NET::NodeStats busy;
    busy.m_iBytesSent = 20787;
    route.SetNodeStats(2, busy);
    EXPECT_EQ(route.GetRoute(4, 1, 0).m_uiNextHop, 3u);
}

TEST(MeshGraph, RefreshKeepsTheReceiversOwnMeasurements)
{
    MeshGraph g;
    g.SetLocalNode(1, "");
    Link(g, {{1, 2, 40}, {2, 3, 70}});
    NET::MsgGraphRefresh refresh;
    refresh.m_oNode.m_uiPeerId = 2;
    refresh.m_oNode.m_iBytesSent = 1234;
    NET::EdgeStats far;
    far.m_fLatency = 90;
    refresh.m_aEntries = {{1, far}, {3, far}, {8, far}};
    EXPECT_TRUE(g.ApplyRefresh(refresh));
    EXPECT_EQ(g.FindEdge(1, 2)->m_oStats.m_fLatency, 40.0f);
    EXPECT_EQ(g.FindEdge(2, 3)->m_oStats.m_fLatency, 90.0f);
    EXPECT_EQ(g.FindNode(2)->m_oStats.m_iBytesSent, 1234);

    refresh.m_oNode.m_uiPeerId = 7; // unknown: ignored whole
    refresh.m_aEntries = {{3, NET::EdgeStats{}}};
    EXPECT_FALSE(g.ApplyRefresh(refresh));
    EXPECT_EQ(g.FindEdge(2, 3)->m_oStats.m_fLatency, 90.0f);
}

TEST(MeshGraph, EdgeListAppliedTwiceAddsNothing)
{
    MeshGraph host;
    host.SetLocalNode(10, "host");
    host.SetHostId(10);
    Link(host, {{10, 20, 1}, {10, 30, 1}, {20, 30, 1}});
    const NET::MsgEdgeList list = host.BuildEdgeList();
    EXPECT_EQ(list.m_aNodes, (std::vector<uint64_t>{10, 20, 30}));
    EXPECT_EQ(list.m_aPairs.size(), 6u); // each connection from each end

    MeshGraph member;
    member.SetLocalNode(40, "");
    member.ApplyEdgeList(list);
    EXPECT_EQ(member.GetNodeCount(), 4u);
    EXPECT_EQ(member.GetEdgeCount(), 3u);
    member.ApplyEdgeList(list);
    EXPECT_EQ(member.GetNodeCount(), 4u);
    EXPECT_EQ(member.GetEdgeCount(), 3u);
    EXPECT_NE(member.FindEdge(30, 20), nullptr);
}

TEST(MeshGraph, CachedHopBackToTheSourceRoutesAfresh)
{
    MeshGraph g;
    g.SetLocalNode(1, "");
    Link(g, {{1, 2, 10}, {2, 4, 10}, {1, 3, 100}, {3, 4, 100}});
    EXPECT_EQ(g.GetRoute(4, 1, 0).m_uiNextHop, 2u);
    // A message from 2 relayed through us must not go back to 2.
    NET::RouteInfo r = g.GetRoute(4, 2, 0);
    EXPECT_EQ(r.m_uiNextHop, 3u);
    EXPECT_EQ(r.m_iCost, 200);
    // Nor back to the machine that handed it to us.
    r = g.GetRoute(4, 1, 2);
    EXPECT_EQ(r.m_uiNextHop, 3u);
    // A relayed message that does not turn back adds the source's cost to the destination's.
    r = g.GetRoute(4, 3, 0);
    EXPECT_EQ(r.m_uiNextHop, 2u);
    EXPECT_EQ(r.m_iCost, 20 + 100); // 4 costs 20, 3 costs 100 (its direct link)
    // The only way on goes back: no route.
    MeshGraph line;
    line.SetLocalNode(1, "");
    Link(line, {{1, 2, 10}, {2, 4, 10}});
    r = line.GetRoute(4, 2, 0);
    EXPECT_EQ(r.m_uiNextHop, 0u);
}

TEST(MeshGraph, UnreachableNodeHasNoRouteAndChangesRebuild)
{
    MeshGraph g;
    g.SetLocalNode(1, "");
    Link(g, {{1, 2, 10}, {2, 3, 10}});
    EXPECT_EQ(g.GetRoute(3, 1, 0).m_uiNextHop, 2u);
    EXPECT_TRUE(g.IsRouteCacheValid());
    EXPECT_EQ(g.RemoveEdge(2, 3), MeshGraph::kLastEdgeRemoved);
    EXPECT_FALSE(g.IsRouteCacheValid());
    const NET::RouteInfo r = g.GetRoute(3, 1, 0);
    EXPECT_EQ(r.m_uiNextHop, 0u);
    EXPECT_EQ(r.m_iCost, MeshGraph::kNoRouteCost);
    const std::vector<NET::RouteHop> many = g.GetRouter().RouteToMany(g.GetNodes(), 1, {}, {2, 3});
    ASSERT_EQ(many.size(), 1u);
    EXPECT_EQ(many[0].m_uiNextHop, 2u);
    float cost = 77;
    const NET::RouteHop excluded = g.GetRouter().RouteToOne(g.GetNodes(), 1, {2}, 2, &cost);
    EXPECT_EQ(excluded.m_uiNextHop, 0u);
    EXPECT_EQ(cost, 77.0f); // untouched for an excluded destination
}

TEST(MeshGraph, ResetEmptiesEverything)
{
    MeshGraph g;
    g.SetLocalNode(1, "a name longer than thirty-one characters");
    EXPECT_EQ(g.FindNode(1)->m_sName.size(), 31u);
    g.SetHostId(1);
    EXPECT_TRUE(g.IsHost());
    Link(g, {{1, 2, 10}});
    g.GetRoute(2, 1, 0);
    g.Reset();
    EXPECT_EQ(g.GetNodeCount(), 0u);
    EXPECT_EQ(g.GetLocalId(), 0u);
    EXPECT_FALSE(g.IsHost());
    EXPECT_EQ(g.GetRoute(2, 0, 0).m_uiNextHop, 0u);
}

} // namespace mesh_graph_test
