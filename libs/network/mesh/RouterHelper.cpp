/*
 * Prices a step for the path search: HopCost finds the link and the target node by id, and
 * StepCost and EdgeCost add the target's traffic penalty to the latency.
 */
#include "libs/network/mesh/RouterHelper.h"

namespace NET {

// Between the two limits the penalty grows linearly: 14848 bytes sent give 400 * 5940 / 11879,
// about 200, so a link with latency 50 costs about 250.
float DefaultRouterHelper::EdgeCost(const MeshEdge* edge, const NodeStats* node) const
{
    if (!edge || !node) return kMissingCost;
    float penalty = 0.0f;
    if (node->m_iBytesSent >= kHighTraffic)
        penalty = kTrafficPenalty;
    else if (node->m_iBytesSent > kLowTraffic)
        penalty = float(double(kTrafficPenalty) * (double(node->m_iBytesSent) - kLowTraffic) /
                        double(kHighTraffic - kLowTraffic));
    return edge->m_oStats.m_fLatency + penalty;
}

float DefaultRouterHelper::StepCost(const MeshEdge* edge, const MeshNode* node) const
{
    if (!edge || !node) return kMissingCost;
    return EdgeCost(edge, &node->m_oStats);
}

float DefaultRouterHelper::HopCost(uint64_t from, uint64_t to) const
{
    const auto f = m_rNodes.find(from);
    const auto t = m_rNodes.find(to);
    const MeshEdge* edge = nullptr;
    if (f != m_rNodes.end()) {
        const auto e = f->second->m_aEdges.find(to);
        if (e != f->second->m_aEdges.end()) edge = e->second;
    }
    return StepCost(edge, t == m_rNodes.end() ? nullptr : t->second.get());
}

} // namespace NET
