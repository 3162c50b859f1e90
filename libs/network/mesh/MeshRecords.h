// The pieces of the match graph every machine keeps: a machine (node) with its traffic
// figures, and a live connection (edge) between two machines with its link figures.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace NET {

// A machine's traffic over its last complete second; zero until first measured.
struct NodeStats {
    uint64_t m_uiPeerId = 0;
    int32_t m_iBytesSent = 0;
    int32_t m_iBytesReceived = 0;
    int32_t m_iPacketsSent = 0;
    int32_t m_iPacketsReceived = 0;
};

// A link's figures: ping interval in milliseconds, datagrams lost per second, and bytes
// both ways in the last second. The defaults stand for a link not measured yet.
struct EdgeStats {
    float m_fLatency = 500.0f;
    float m_fLossRate = 0.5f;
    int32_t m_iTraffic = 0;
};

struct MeshEdge {
    EdgeStats m_oStats;
    // The first end is the machine that added the edge.
    uint64_t m_uiFirst = 0;
    uint64_t m_uiSecond = 0;
};

struct MeshNode {
    // Names are cut at this many characters.
    static constexpr size_t kMaxName = 31;
    uint64_t m_uiPeerId = 0;
    std::string m_sName;
    NodeStats m_oStats;
    // Neighbour id -> the edge both ends share.
    std::map<uint64_t, MeshEdge*> m_aEdges;
};

} // namespace NET
