// Dijkstra's search over the match graph; among equal costs the lower peer id settles first.
#pragma once
#include "libs/network/mesh/RoutingAlgorithm.h"

namespace NET {

class DijkstraRouter : public RoutingAlgorithm {
public:
    using RoutingAlgorithm::RoutingAlgorithm;
    std::vector<RouteHop> RouteToMany(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                                      const std::vector<uint64_t>& destinations) const override;
    RouteHop RouteToOne(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded, uint64_t destination,
                        float* cost) const override;

private:
    struct Record {
        uint64_t id = 0;
        const MeshNode* node = nullptr;
        float cost = -1.0f; // unreached
        uint64_t predecessor = 0;
        bool settled = false;
    };
    // Records in ascending id order; settles until every target is settled.
    void Search(const MeshNodeMap& nodes, uint64_t source, const std::vector<uint64_t>& excluded,
                const std::vector<uint64_t>& targets, std::vector<Record>& records) const;
    static Record* Find(std::vector<Record>& records, uint64_t id);
    // The first hop of the path to the target (0 when unreached); adds the path's ping
    // intervals to `cost`.
    static uint64_t WalkBack(std::vector<Record>& records, uint64_t source, uint64_t target, float* cost);
};

} // namespace NET
