// The picture of the match every machine keeps: one node per machine, one edge per live
// connection, and the routes relayed messages take, computed once per change.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/network/mesh/DijkstraRouter.h"
#include "libs/network/mesh/P2PMessage.h"
#include "libs/network/mesh/RouterHelper.h"
#include "libs/network/transport/NetTypes.h"

namespace NET {

class MeshGraph {
public:
    enum Result : int32_t {
        kOk = 0,
        kEdgeExists = 2,
        kNoEdge = 3,
        kNodeExists = 4,
        kUnknownNode = 5,
        kLastEdgeRemoved = 6,
    };
    // No route at all; the cost of a destination the cache does not know.
    static constexpr int32_t kNoRouteCost = 666;
    static constexpr float kUnknownCost = 500.0f;

    MeshGraph();
    ~MeshGraph();
    MeshGraph(const MeshGraph&) = delete;
    MeshGraph& operator=(const MeshGraph&) = delete;

    // Id 0 names no machine and is refused as unknown.
    Result AddNode(uint64_t id, const std::string& name);
    Result RemoveNode(uint64_t id);
    Result AddEdge(uint64_t first, uint64_t second);
    Result RemoveEdge(uint64_t a, uint64_t b);
    MeshEdge* FindEdge(uint64_t a, uint64_t b) const;
    MeshNode* FindNode(uint64_t id) const;
    std::vector<uint64_t> GetNeighbours(uint64_t id) const;
    std::vector<uint64_t> GetNodeList() const;
    std::vector<uint64_t> GetOtherNodes() const;
    size_t GetNodeCount() const { return m_aNodes.size(); }
    size_t GetEdgeCount() const;

    // Adds the local node when the graph has no local id yet.
    void SetLocalNode(uint64_t id, const std::string& name);
    uint64_t GetLocalId() const { return m_uiLocalId; }
    void SetHostId(uint64_t id) { m_uiHostId = id; }
    uint64_t GetHostId() const { return m_uiHostId; }
    bool IsHost() const { return m_uiLocalId != 0 && m_uiLocalId == m_uiHostId; }
    void SetNodeName(uint64_t id, const std::string& name);
    // Figures of a node or an edge changed: routes are computed afresh.
    void SetNodeStats(uint64_t id, const NodeStats& stats);
    void SetEdgeStats(uint64_t a, uint64_t b, const EdgeStats& stats);
    void Reset();

    // The host's whole graph for a newcomer: each connection once from each end.
    MsgEdgeList BuildEdgeList() const;
    // Adds the listed nodes and their edges; what exists already stays.
    void ApplyEdgeList(const MsgEdgeList& list);
    // The local machine's figures and those of its links.
    MsgGraphRefresh BuildRefresh() const;
    // False, changing nothing, for an unknown machine; links of the local machine keep
    // their own measurements.
    bool ApplyRefresh(const MsgGraphRefresh& refresh);

    RouteInfo GetRoute(uint64_t destination, uint64_t source, uint64_t previousHop);
    int32_t GetRouteCost(uint64_t destination);
    bool IsRouteCacheValid() const { return m_bCacheValid; }
    void RebuildRouteCache();
    const DijkstraRouter& GetRouter() const { return m_oRouter; }
    const MeshNodeMap& GetNodes() const { return m_aNodes; }

private:
    void Invalidate() { m_bCacheValid = false; }
    float CachedCost(uint64_t id) const;

    MeshNodeMap m_aNodes;
    DefaultRouterHelper m_oHelper;
    DijkstraRouter m_oRouter;
    uint64_t m_uiLocalId = 0;
    uint64_t m_uiHostId = 0;
    std::string m_sLocalName;
    std::unordered_map<uint64_t, uint64_t> m_aNextHops;
    std::unordered_map<uint64_t, float> m_aCosts;
    bool m_bCacheValid = false;
};

} // namespace NET
