/*
 * Turns the peer mesh's messages into bits of a BitStream and back. A Write puts the message's id
 * byte first, while the matching Read starts behind that byte, so the caller has to consume it to
 * choose the message type. The Reads parse into locals and assign the members only after the last
 * check, so a false result leaves the message as it was. Fields carry no tags: the order in Write
 * and Read must stay the same.
 */
#include "libs/network/P2PMessage.h"

#include <algorithm>

#include "libs/network/BitStream.h"

namespace NET {

namespace {

void WriteId64(BitStream& s, uint64_t v)
{
    // Lowest byte first by shifting, so the result does not depend on the machine's byte order:
    // 0x0102 travels as 02 01 and six zero bytes.
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
    s.WriteBytes8(b);
}

uint64_t ReadId64(BitStream& s)
{
    uint8_t b[8];
    s.ReadBytes8(b);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(b[i]) << (8 * i);
    return v;
}

// Bits left to read: what a count read from the message may claim at most.
uint64_t BitsLeft(const BitStream& s) { return s.GetBitLength() > s.GetCursor() ? s.GetBitLength() - s.GetCursor() : 0; }

} // namespace

void MsgConnection::Write(BitStream& stream) const
{
    // The id comes from the member here, not from a constant, and Read does not set it.
    stream.WriteByte(m_uiId);
    WriteId64(stream, m_uiFirst);
    WriteId64(stream, m_uiSecond);
}

bool MsgConnection::Read(BitStream& stream)
{
    const bool failedBefore = stream.ReadFailed();
    const uint64_t first = ReadId64(stream);
    const uint64_t second = ReadId64(stream);
    // Zero is not accepted as a peer id, and the two ends must differ: (5, 9) passes, (5, 5) and
    // (0, 9) do not.
    if (failedBefore || stream.ReadFailed() || first == 0 || second == 0 || first == second) return false;
    m_uiFirst = first;
    m_uiSecond = second;
    return true;
}

void MsgNewNode::Write(BitStream& stream) const
{
    stream.WriteByte(kNewNode);
    WriteId64(stream, m_uiPeerId);
}

bool MsgNewNode::Read(BitStream& stream)
{
    const bool failedBefore = stream.ReadFailed();
    const uint64_t id = ReadId64(stream);
    if (failedBefore || stream.ReadFailed() || id == 0) return false;
    m_uiPeerId = id;
    return true;
}

void MsgGraphRefresh::Write(BitStream& stream) const
{
    stream.WriteByte(kGraphRefresh);
    WriteId64(stream, m_oNode.m_uiPeerId);
    stream.WriteInt32(m_oNode.m_iBytesSent);
    stream.WriteInt32(m_oNode.m_iBytesReceived);
    stream.WriteInt32(m_oNode.m_iPacketsSent);
    stream.WriteInt32(m_oNode.m_iPacketsReceived);
    // Entries past the cap are left out without an error. The count byte and the loop use the same
    // capped number, which keeps the reader in step.
    const size_t count = std::min(m_aEntries.size(), kMaxEntries);
    stream.WriteByte(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = m_aEntries[i];
        WriteId64(stream, e.m_uiNeighbour);
        stream.WriteFloat(e.m_oStats.m_fLatency);
        stream.WriteFloat(e.m_oStats.m_fLossRate);
        stream.WriteInt32(e.m_oStats.m_iTraffic);
    }
}

bool MsgGraphRefresh::Read(BitStream& stream)
{
    // One entry as Write lays it out: id, latency, loss rate and traffic, 20 bytes or 160 bits. A
    // field added there must be added here.
    constexpr uint64_t kEntryBits = (8 + 4 + 4 + 4) * 8;
    if (stream.ReadFailed()) return false;
    NodeStats node;
    node.m_uiPeerId = ReadId64(stream);
    node.m_iBytesSent = stream.ReadInt32();
    node.m_iBytesReceived = stream.ReadInt32();
    node.m_iPacketsSent = stream.ReadInt32();
    node.m_iPacketsReceived = stream.ReadInt32();
    const uint8_t count = stream.ReadByte();
    // The claimed count is held against the bits really left before the vector is sized: 10
    // entries need 1600 bits. Bits left over behind the entries are accepted.
    if (stream.ReadFailed() || node.m_uiPeerId == 0 || uint64_t(count) * kEntryBits > BitsLeft(stream)) return false;
    std::vector<Entry> entries(count);
    for (Entry& e : entries) {
        e.m_uiNeighbour = ReadId64(stream);
        e.m_oStats.m_fLatency = stream.ReadFloat();
        e.m_oStats.m_fLossRate = stream.ReadFloat();
        e.m_oStats.m_iTraffic = stream.ReadInt32();
    }
    if (stream.ReadFailed()) return false;
    m_oNode = node;
    m_aEntries = std::move(entries);
    return true;
}

void MsgEdgeList::Write(BitStream& stream) const
{
    const size_t nodes = std::min(m_aNodes.size(), kMaxCount);
    const size_t pairs = std::min(m_aPairs.size(), kMaxCount);
    stream.WriteByte(kEdgeList);
    stream.WriteByte(uint8_t(nodes));
    stream.WriteByte(uint8_t(pairs));
    for (size_t i = 0; i < nodes; ++i) WriteId64(stream, m_aNodes[i]);
    for (size_t i = 0; i < pairs; ++i) {
        // A pair names its two nodes by their index in the node list above, so the order of that
        // list is part of the message.
        const uint8_t block[2] = {m_aPairs[i].m_uiA, m_aPairs[i].m_uiB};
        stream.WriteBlock2(block);
    }
}

bool MsgEdgeList::Read(BitStream& stream)
{
    if (stream.ReadFailed()) return false;
    const uint8_t nodeCount = stream.ReadByte();
    const uint8_t pairCount = stream.ReadByte();
    // An id takes 64 bits and a pair 16, so 3 nodes and 2 pairs need 224 bits.
    if (stream.ReadFailed() || (uint64_t(nodeCount) * 64 + uint64_t(pairCount) * 16) > BitsLeft(stream)) return false;
    std::vector<uint64_t> nodes(nodeCount);
    for (uint64_t& id : nodes) id = ReadId64(stream);
    std::vector<Pair> pairs(pairCount);
    for (Pair& p : pairs) {
        uint8_t block[2];
        stream.ReadBlock2(block);
        p.m_uiA = block[0];
        p.m_uiB = block[1];
    }
    if (stream.ReadFailed()) return false;
    // The search for repeats works on a sorted copy because the pairs refer to positions in the
    // received order. Sorting also brings a zero id to the front.
    std::vector<uint64_t> sorted = nodes;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty() && sorted.front() == 0) return false;
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    // With 3 nodes the pair (0, 2) passes, while (0, 3) points outside the list and (1, 1) joins a
    // node to itself.
    for (const Pair& p : pairs)
        if (p.m_uiA >= nodeCount || p.m_uiB >= nodeCount || p.m_uiA == p.m_uiB) return false;
    m_aNodes = std::move(nodes);
    m_aPairs = std::move(pairs);
    return true;
}

} // namespace NET
