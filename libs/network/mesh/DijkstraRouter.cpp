/*
 * Finds which neighbour of a source machine a message should go to first on its cheapest way to a
 * destination. Both routing calls run Search, which fills a list of records with costs and
 * predecessors, and then WalkBack, which follows the predecessors from the target to the source.
 * The records live in the calling method, so calls share no search state. Id 0 stands for no
 * machine, both as a predecessor and as a returned hop.
 */
#include "libs/network/mesh/DijkstraRouter.h"

#include <algorithm>

namespace NET {

namespace {

bool Contains(const std::vector<uint64_t>& list, uint64_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

} // namespace

DijkstraRouter::Record* DijkstraRouter::Find(std::vector<Record>& records, uint64_t id)
{
    // The binary search needs the ascending order in which Search copies the map. The pointer
    // holds only while the vector is not resized.
    const auto it = std::lower_bound(records.begin(), records.end(), id, [](const Record& r, uint64_t v) { return r.id < v; });
    return it != records.end() && it->id == id ? &*it : nullptr;
}

void DijkstraRouter::Search(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                            const std::vector<uint64_t>& targets, std::vector<Record>& records) const
{
    records.clear();
    records.reserve(nodes.size());
    for (const auto& [id, node] : nodes) {
        // An excluded machine gets no record, so the search can neither end at it nor pass through
        // it.
        if (Contains(excluded, id)) continue;
        Record r;
        r.id = id;
        r.node = node.get();
        // The only cost that starts at zero or above. If the source is excluded or unknown, the
        // loop below finds nothing to settle and returns.
        if (id == source) r.cost = 0.0f;
        records.push_back(r);
    }
    size_t targetsLeft = 0;
    // Targets without a record are not counted, as they can never settle. A target listed twice
    // counts twice but settles once; the search then runs until nothing reachable is left, with
    // the same routes.
    for (uint64_t t : targets) targetsLeft += Find(records, t) != nullptr;
    for (;;) {
        // Ascending ids: the first of equal costs is the lower id.
        Record* best = nullptr;
        for (Record& r : records) {
            if (r.settled || r.cost < 0.0f) continue;
            if (!best || r.cost < best->cost) best = &r;
        }
        if (!best) return;
        best->settled = true;
        if (Contains(targets, best->id) && --targetsLeft == 0) return;
        for (const auto& [neighbour, edge] : best->node->m_aEdges) {
            Record* n = Find(records, neighbour);
            if (!n || n->settled) continue;
            const float candidate = m_rHelper.StepCost(edge, n->node) + best->cost;
            // A negative sum is refused because a negative cost marks an unreached record.
            if (candidate >= 0.0f && (n->cost < 0.0f || candidate < n->cost)) {
                n->cost = candidate;
                n->predecessor = best->id;
            }
        }
    }
}

uint64_t DijkstraRouter::WalkBack(std::vector<Record>& records, uint64_t source, uint64_t target, float* cost)
{
    const Record* r = Find(records, target);
    // A machine the search never reached has no route, even though it is in the graph.
    if (!r || r->cost < 0.0f || target == source) return 0;
    uint64_t firstHop = 0;
    uint64_t current = target;
    while (current != source && current != 0) {
        const Record* rec = Find(records, current);
        if (!rec) break;
        // Ends as the machine just after the source. For the path 1, 2, 3 from source 1, it is 3,
        // then 2, and 2 is returned.
        firstHop = current;
        const uint64_t predecessor = rec->predecessor;
        if (predecessor == 0) break;
        if (cost) {
            // Never null: a predecessor is always a settled record of the same search. The sum
            // uses link latency, not the step costs that chose the path.
            const Record* p = Find(records, predecessor);
            const auto e = p->node->m_aEdges.find(current);
            if (e != p->node->m_aEdges.end()) *cost += e->second->m_oStats.m_fLatency;
        }
        current = predecessor;
    }
    return firstHop;
}

RouteHop DijkstraRouter::RouteToOne(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                                    uint64_t destination, float* cost) const
{
    // Returns before cost is written, so the caller's initial value stays; an unreachable
    // destination sets it to 0 instead.
    if (Contains(excluded, destination)) return {};
    std::vector<Record> records;
    Search(nodes, source, excluded, {destination}, records);
    if (cost) *cost = 0.0f;
    const uint64_t hop = WalkBack(records, source, destination, cost);
    if (!hop) return {};
    return {hop, destination};
}

std::vector<RouteHop> DijkstraRouter::RouteToMany(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                                                  const std::vector<uint64_t>& destinations) const
{
    std::vector<uint64_t> targets;
    for (uint64_t d : destinations)
        if (!Contains(excluded, d)) targets.push_back(d);
    std::vector<Record> records;
    // One search serves all targets. Unreachable ones and the source itself yield no hop, so the
    // result can be shorter than the destinations.
    Search(nodes, source, excluded, targets, records);
    std::vector<RouteHop> hops;
    for (uint64_t t : targets) {
        const uint64_t hop = WalkBack(records, source, t, nullptr);
        if (hop) hops.push_back({hop, t});
    }
    return hops;
}

} // namespace NET
