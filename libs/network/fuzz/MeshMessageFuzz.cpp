// Fuzz target: graph messages as another machine sends them, read and applied to a match
// graph, whose edges must stay shared by both ends and whose routes must stay answerable.
#include <cstdint>
#include <cstdlib>

#include "libs/network/base/BitStream.h"
#include "libs/network/mesh/MeshGraph.h"
#include "libs/network/mesh/P2PMessage.h"

namespace {

// Walks each edge from both ends: the entry under one node must be the same edge object FindEdge
// returns from the neighbour's side, so a one-sided removal or a second copy aborts. A next hop of
// 0 passes as no route, while another value must name a node of the graph.
void Check(NET::MeshGraph& g)
{
    for (const auto& [id, node] : g.GetNodes())
        for (const auto& [neighbour, edge] : node->m_aEdges)
            if (g.FindEdge(neighbour, id) != edge) std::abort();
    for (uint64_t id : g.GetNodeList()) {
        const NET::RouteInfo r = g.GetRoute(id, 1, 0);
        if (r.m_uiNextHop != 0 && !g.FindNode(r.m_uiNextHop)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192) size = 8192;
    NET::MeshGraph g;
    // Ids 1 and 2 exist and are joined before the first message, so even a lone removal has an
    // edge to work on.
    g.SetLocalNode(1, "local");
    g.SetHostId(2);
    g.AddNode(2, "host");
    g.AddEdge(1, 2);
    // Several messages in a row: each starts with its id.
    NET::BitStream in(data, uint32_t(size));
    // Cursor and length count bits, so a message starts only while a whole id byte is left: with
    // 24 bits, cursor 16 still reads and cursor 17 ends the loop.
    for (int n = 0; n < 16 && in.GetCursor() + 8 <= in.GetBitLength(); ++n) {
        const uint8_t id = in.ReadByte();
        switch (id) {
        case NET::P2PMessage::kNewConn: {
            NET::MsgNewConn m;
            if (m.Read(in)) g.AddEdge(m.m_uiFirst, m.m_uiSecond);
            break;
        }
        case NET::P2PMessage::kDelConn: {
            NET::MsgDelConn m;
            if (m.Read(in)) g.RemoveEdge(m.m_uiFirst, m.m_uiSecond);
            break;
        }
        case NET::P2PMessage::kNewNode: {
            NET::MsgNewNode m;
            if (m.Read(in)) g.AddNode(m.m_uiPeerId, "");
            break;
        }
        case NET::P2PMessage::kGraphRefresh: {
            NET::MsgGraphRefresh m;
            if (m.Read(in)) g.ApplyRefresh(m);
            break;
        }
        case NET::P2PMessage::kEdgeList: {
            NET::MsgEdgeList m;
            if (m.Read(in)) {
                // The pairs are indices into the message's own node list, so they are checked
                // before ApplyEdgeList uses them.
                for (const auto& p : m.m_aPairs)
                    if (p.m_uiA >= m.m_aNodes.size() || p.m_uiB >= m.m_aNodes.size()) std::abort();
                g.ApplyEdgeList(m);
            }
            break;
        }
        default: return 0;
        }
        if (in.ReadFailed()) return 0;
        Check(g);
    }
    return 0;
}
