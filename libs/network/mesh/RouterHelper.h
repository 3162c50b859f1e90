// What a step along the match graph costs: the link's ping interval plus a penalty for
// stepping into a machine that already sends a lot.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "libs/network/mesh/MeshRecords.h"

namespace NET {

using MeshNodeMap = std::map<uint64_t, std::unique_ptr<MeshNode>>;

class AbstractRouterHelper {
public:
    // The cost of a step that cannot be priced (edge or node missing).
    static constexpr float kMissingCost = 5000.0f;
    explicit AbstractRouterHelper(const MeshNodeMap& nodes) : m_rNodes(nodes) {}
    virtual ~AbstractRouterHelper() = default;
    virtual float EdgeCost(const MeshEdge* edge, const NodeStats* node) const = 0;
    virtual float StepCost(const MeshEdge* edge, const MeshNode* node) const = 0;
    virtual float HopCost(uint64_t from, uint64_t to) const = 0;

protected:
    const MeshNodeMap& m_rNodes;
};

class DefaultRouterHelper : public AbstractRouterHelper {
public:
    // Bytes sent per second: up to the first a machine relays for free, from the last it
    // costs the full penalty; the middle figure has no effect.
    static constexpr int32_t kLowTraffic = 8908;
    static constexpr int32_t kMidTraffic = 14848;
    static constexpr int32_t kHighTraffic = 20787;
    static constexpr float kTrafficPenalty = 400.0f;

    using AbstractRouterHelper::AbstractRouterHelper;
    float EdgeCost(const MeshEdge* edge, const NodeStats* node) const override;
    float StepCost(const MeshEdge* edge, const MeshNode* node) const override;
    float HopCost(uint64_t from, uint64_t to) const override;
};

} // namespace NET
