// The shortest-path search over the match graph that relayed messages follow.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/mesh/RouterHelper.h"

namespace NET {

struct RouteHop {
    uint64_t m_uiNextHop = 0;
    uint64_t m_uiDestination = 0;
};

class RoutingAlgorithm {
public:
    explicit RoutingAlgorithm(const AbstractRouterHelper& helper) : m_rHelper(helper) {}
    virtual ~RoutingAlgorithm() = default;
    // First hops from the source to each reachable destination, in the destinations' order.
    virtual std::vector<RouteHop> RouteToMany(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                                              const std::vector<uint64_t>& destinations) const = 0;
    // {0, 0} when the destination is excluded or cannot be reached; `cost` (when given)
    // gets the sum of the ping intervals along the path, and stays untouched for an
    // excluded destination.
    virtual RouteHop RouteToOne(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                                uint64_t destination, float* cost) const = 0;

protected:
    const AbstractRouterHelper& m_rHelper;
};

} // namespace NET
