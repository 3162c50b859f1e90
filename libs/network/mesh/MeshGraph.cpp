/*
 * Keeps the machines of a match and the links between them as a graph, and answers which neighbour
 * a message should go through. m_aNodes owns the nodes, while each link is one heap object that
 * both end nodes point to, filed under the other's id. Changes to the nodes, links or measurements
 * call Invalidate, and a route query rebuilds the cached hops and costs when they are not valid.
 * Routes start at the local node, so SetLocalNode has to come first. The edge list carries the
 * graph's shape between machines, and the refresh carries measurements.
 */
#include "libs/network/mesh/MeshGraph.h"

#include <algorithm>

namespace NET {

namespace {

std::string CutName(const std::string& name) { return name.substr(0, MeshNode::kMaxName); }

} // namespace

MeshGraph::MeshGraph() : m_oHelper(m_aNodes), m_oRouter(m_oHelper) {}

MeshGraph::~MeshGraph() { Reset(); }

MeshGraph::Result MeshGraph::AddNode(uint64_t id, const std::string& name)
{
    // Id 0 is reserved: it means no next hop in a route and no local node in m_uiLocalId.
    if (id == 0) return kUnknownNode;
    if (m_aNodes.count(id)) return kNodeExists;
    auto node = std::make_unique<MeshNode>();
    node->m_uiPeerId = id;
    node->m_sName = CutName(name);
    m_aNodes.emplace(id, std::move(node));
    Invalidate();
    return kOk;
}

MeshGraph::Result MeshGraph::RemoveNode(uint64_t id)
{
    // The links go first, through RemoveEdge, so that no neighbour keeps a pointer to a deleted
    // link. Each pass erases the first entry, which ends the loop.
    MeshNode* node = FindNode(id);
    if (!node) return kUnknownNode;
    while (!node->m_aEdges.empty()) RemoveEdge(id, node->m_aEdges.begin()->first);
    m_aNodes.erase(id);
    Invalidate();
    return kOk;
}

MeshGraph::Result MeshGraph::AddEdge(uint64_t first, uint64_t second)
{
    MeshNode* a = FindNode(first);
    MeshNode* b = FindNode(second);
    if (!a || !b || first == second) return kUnknownNode;
    if (a->m_aEdges.count(second) || b->m_aEdges.count(first)) return kEdgeExists;
    // Shared by both ends, so measurements written from either side are seen from the other.
    // RemoveEdge is where it is deleted.
    auto* edge = new MeshEdge;
    edge->m_uiFirst = first;
    edge->m_uiSecond = second;
    a->m_aEdges[second] = edge;
    b->m_aEdges[first] = edge;
    Invalidate();
    return kOk;
}

MeshGraph::Result MeshGraph::RemoveEdge(uint64_t a, uint64_t b)
{
    MeshNode* na = FindNode(a);
    MeshNode* nb = FindNode(b);
    if (!na || !na->m_aEdges.count(b)) return kNoEdge;
    if (!nb) return kUnknownNode;
    MeshEdge* edge = na->m_aEdges[b];
    na->m_aEdges.erase(b);
    nb->m_aEdges.erase(a);
    delete edge;
    Invalidate();
    // Only the second machine is examined, so argument order matters: if removing 1-2 isolates 1
    // while 2 keeps another link, the result is kOk.
    return nb->m_aEdges.empty() ? kLastEdgeRemoved : kOk;
}

MeshEdge* MeshGraph::FindEdge(uint64_t a, uint64_t b) const
{
    const MeshNode* n = FindNode(a);
    if (!n) return nullptr;
    const auto it = n->m_aEdges.find(b);
    return it == n->m_aEdges.end() ? nullptr : it->second;
}

MeshNode* MeshGraph::FindNode(uint64_t id) const
{
    const auto it = m_aNodes.find(id);
    return it == m_aNodes.end() ? nullptr : it->second.get();
}

std::vector<uint64_t> MeshGraph::GetNeighbours(uint64_t id) const
{
    std::vector<uint64_t> out;
    if (const MeshNode* n = FindNode(id))
        for (const auto& [neighbour, edge] : n->m_aEdges) out.push_back(neighbour);
    return out;
}

std::vector<uint64_t> MeshGraph::GetNodeList() const
{
    std::vector<uint64_t> out;
    for (const auto& [id, node] : m_aNodes) out.push_back(id);
    return out;
}

std::vector<uint64_t> MeshGraph::GetOtherNodes() const
{
    std::vector<uint64_t> out;
    for (const auto& [id, node] : m_aNodes)
        if (id != m_uiLocalId) out.push_back(id);
    return out;
}

size_t MeshGraph::GetEdgeCount() const
{
    size_t ends = 0;
    for (const auto& [id, node] : m_aNodes) ends += node->m_aEdges.size();
    // Every link is counted at both ends: a triangle has six ends and three links.
    return ends / 2;
}

void MeshGraph::SetLocalNode(uint64_t id, const std::string& name)
{
    // The first non-zero id stays until Reset. If that node is already in the graph, AddNode
    // refuses it and its stored name is unchanged.
    if (m_uiLocalId != 0) return;
    m_uiLocalId = id;
    m_sLocalName = CutName(name);
    AddNode(id, name);
}

void MeshGraph::SetNodeName(uint64_t id, const std::string& name)
{
    if (MeshNode* n = FindNode(id)) n->m_sName = CutName(name);
}

void MeshGraph::SetNodeStats(uint64_t id, const NodeStats& stats)
{
    if (MeshNode* n = FindNode(id)) {
        n->m_oStats = stats;
        // The map key wins over whatever id the caller left in the measurements.
        n->m_oStats.m_uiPeerId = id;
        Invalidate();
    }
}

void MeshGraph::SetEdgeStats(uint64_t a, uint64_t b, const EdgeStats& stats)
{
    if (MeshEdge* e = FindEdge(a, b)) {
        e->m_oStats = stats;
        Invalidate();
    }
}

void MeshGraph::Reset()
{
    while (!m_aNodes.empty()) RemoveNode(m_aNodes.begin()->first);
    // The nodes were removed one by one because the links are raw pointers; clearing the map alone
    // would leak them.
    m_uiLocalId = 0;
    m_uiHostId = 0;
    m_sLocalName.clear();
    m_aNextHops.clear();
    m_aCosts.clear();
    Invalidate();
}

MsgEdgeList MeshGraph::BuildEdgeList() const
{
    MsgEdgeList list;
    list.m_aNodes = GetNodeList();
    for (size_t i = 0; i < list.m_aNodes.size() && i < MsgEdgeList::kMaxCount; ++i) {
        for (uint64_t neighbour : GetNeighbours(list.m_aNodes[i])) {
            // The position in the ascending node list becomes a one-byte index; ends at or past
            // kMaxCount are left out. Each link is listed from both sides: with nodes 10, 20, 30,
            // the link 10-30 gives (0,2) and (2,0).
            const size_t j = size_t(std::lower_bound(list.m_aNodes.begin(), list.m_aNodes.end(), neighbour) - list.m_aNodes.begin());
            if (j < MsgEdgeList::kMaxCount) list.m_aPairs.push_back({uint8_t(i), uint8_t(j)});
        }
    }
    return list;
}

void MeshGraph::ApplyEdgeList(const MsgEdgeList& list)
{
    // Only adds: nodes and links absent from the list stay, and known nodes keep their names. The
    // mirrored second pair of a link is refused by AddEdge as existing.
    for (uint64_t id : list.m_aNodes) AddNode(id, std::string());
    for (const MsgEdgeList::Pair& p : list.m_aPairs)
        if (p.m_uiA < list.m_aNodes.size() && p.m_uiB < list.m_aNodes.size())
            AddEdge(list.m_aNodes[p.m_uiA], list.m_aNodes[p.m_uiB]);
}

MsgGraphRefresh MeshGraph::BuildRefresh() const
{
    MsgGraphRefresh refresh;
    // Covers just this machine and its own links; without a local node the message stays empty of
    // entries.
    if (const MeshNode* local = FindNode(m_uiLocalId)) {
        refresh.m_oNode = local->m_oStats;
        refresh.m_oNode.m_uiPeerId = m_uiLocalId;
        for (const auto& [neighbour, edge] : local->m_aEdges) refresh.m_aEntries.push_back({neighbour, edge->m_oStats});
    }
    return refresh;
}

bool MeshGraph::ApplyRefresh(const MsgGraphRefresh& refresh)
{
    const uint64_t id = refresh.m_oNode.m_uiPeerId;
    MeshNode* node = FindNode(id);
    if (!node) return false;
    node->m_oStats = refresh.m_oNode;
    for (const MsgGraphRefresh::Entry& e : refresh.m_aEntries) {
        // This machine measures that link itself, so the sender's figures must not overwrite its
        // own. A neighbour without a known link is skipped too: a refresh never adds links.
        if (e.m_uiNeighbour == m_uiLocalId) continue;
        if (MeshEdge* edge = FindEdge(id, e.m_uiNeighbour)) edge->m_oStats = e.m_oStats;
    }
    Invalidate();
    return true;
}

void MeshGraph::RebuildRouteCache()
{
    m_aNextHops.clear();
    m_aCosts.clear();
    static const std::vector<uint64_t> kNone;
    for (const auto& [id, node] : m_aNodes) {
        if (id == m_uiLocalId) continue;
        float cost = 0.0f;
        const RouteHop hop = m_oRouter.RouteToOne(m_aNodes, m_uiLocalId, kNone, id, &cost);
        // An unreachable machine gets no entry, which the lookups read as no hop and kUnknownCost.
        if (hop.m_uiNextHop != 0) {
            m_aNextHops[id] = hop.m_uiNextHop;
            m_aCosts[id] = cost;
        }
    }
    m_bCacheValid = true;
}

float MeshGraph::CachedCost(uint64_t id) const
{
    const auto it = m_aCosts.find(id);
    return it == m_aCosts.end() ? kUnknownCost : it->second;
}

RouteInfo MeshGraph::GetRoute(uint64_t destination, uint64_t source, uint64_t previousHop)
{
    if (!m_bCacheValid) RebuildRouteCache();
    const auto hop = m_aNextHops.find(destination);
    const uint64_t next = hop == m_aNextHops.end() ? 0 : hop->second;
    int32_t cost = int32_t(CachedCost(destination));
    // For a relayed message the cost covers the whole way, source to here and here to destination.
    // Each part is cut to an integer before adding: 30.7 and 20.6 give 50.
    if (source != m_uiLocalId) cost += int32_t(CachedCost(source));
    if (next == 0) return {0, kNoRouteCost};
    if (next == source || next == previousHop) {
        // The cached hop would send the message back where it came from.
        std::vector<uint64_t> excluded;
        // Leaving out both the origin and the previous hop keeps the message from bouncing between
        // machines. This search is made for the one message and does not alter the cache.
        if (source != m_uiLocalId) excluded.push_back(source);
        if (previousHop != 0) excluded.push_back(previousHop);
        float fresh = kUnknownCost;
        const RouteHop r = m_oRouter.RouteToOne(m_aNodes, m_uiLocalId, excluded, destination, &fresh);
        // Unlike the cached case, this cost covers only the way from here on, without the source's
        // share.
        return {r.m_uiNextHop, int32_t(fresh)};
    }
    return {next, cost};
}

int32_t MeshGraph::GetRouteCost(uint64_t destination)
{
    if (!m_bCacheValid) RebuildRouteCache();
    return int32_t(CachedCost(destination));
}

} // namespace NET
