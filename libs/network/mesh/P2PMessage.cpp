/*
 * Turns the mesh's messages into bytes and back, field by field, so that the layout does not
 * depend on a machine's byte order or struct padding. Each Write puts the id byte first, while
 * each Read expects the cursor just behind it, so the caller has to consume that byte to choose
 * the message type. A Read collects everything in locals, checks it, and assigns the members last,
 * which is how a refused message stays unchanged. Field order in a Write and its Read must be
 * changed together.
 */
#include "libs/network/mesh/P2PMessage.h"

#include <algorithm>

#include "libs/network/base/BitStream.h"

namespace NET {

namespace {

// Lowest byte first: id 0x0102 becomes 02 01 followed by six zero bytes. ReadId64 reverses this.
void WriteId64(BitStream& s, uint64_t v)
{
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
    stream.WriteByte(m_uiId);
    WriteId64(stream, m_uiFirst);
    WriteId64(stream, m_uiSecond);
}

bool MsgConnection::Read(BitStream& stream)
{
    // The failure flag is sampled before the first read as well as after the last, so a stream
    // that had already failed on entry is refused whatever the reads return.
    const bool failedBefore = stream.ReadFailed();
    const uint64_t first = ReadId64(stream);
    const uint64_t second = ReadId64(stream);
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
    // The count is cut before it is narrowed to a byte; otherwise 256 entries would be announced
    // as 0 and their bytes left behind for the reader to trip over.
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
    // One entry as Write lays it out: 8 bytes of id, two floats and an int32, so 20 bytes or 160
    // bits. A field added to Entry on the wire must be added here too.
    constexpr uint64_t kEntryBits = (8 + 4 + 4 + 4) * 8;
    if (stream.ReadFailed()) return false;
    NodeStats node;
    node.m_uiPeerId = ReadId64(stream);
    node.m_iBytesSent = stream.ReadInt32();
    node.m_iBytesReceived = stream.ReadInt32();
    node.m_iPacketsSent = stream.ReadInt32();
    node.m_iPacketsReceived = stream.ReadInt32();
    const uint8_t count = stream.ReadByte();
    // The claimed count is weighed against the bits that remain before anything is allocated. A
    // count of 3 needs 480 bits; with 400 left the message is refused.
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

// Both counts precede both lists, so the reader can check the total size at once. Pairs name their
// machines by index into the node list, which costs two bytes per connection instead of sixteen;
// the order of m_aNodes is therefore part of the message.
void MsgEdgeList::Write(BitStream& stream) const
{
    const size_t nodes = std::min(m_aNodes.size(), kMaxCount);
    const size_t pairs = std::min(m_aPairs.size(), kMaxCount);
    stream.WriteByte(kEdgeList);
    stream.WriteByte(uint8_t(nodes));
    stream.WriteByte(uint8_t(pairs));
    for (size_t i = 0; i < nodes; ++i) WriteId64(stream, m_aNodes[i]);
    for (size_t i = 0; i < pairs; ++i) {
        const uint8_t block[2] = {m_aPairs[i].m_uiA, m_aPairs[i].m_uiB};
        stream.WriteBlock2(block);
    }
}

bool MsgEdgeList::Read(BitStream& stream)
{
    if (stream.ReadFailed()) return false;
    const uint8_t nodeCount = stream.ReadByte();
    const uint8_t pairCount = stream.ReadByte();
    // Ids take 64 bits and pairs 16: 3 nodes with 2 pairs need 224 bits. Bytes beyond that are
    // left in the stream.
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
    // A copy is sorted, since the pairs index the list in its received order. Sorting brings a
    // zero id to the front and equal ids next to each other, so one look at each place finds them.
    std::vector<uint64_t> sorted = nodes;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty() && sorted.front() == 0) return false;
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    // With 3 nodes the valid indices are 0 to 2. With an empty node list no pair can pass, so an
    // accepted message can be indexed without further range checks.
    for (const Pair& p : pairs)
        if (p.m_uiA >= nodeCount || p.m_uiB >= nodeCount || p.m_uiA == p.m_uiB) return false;
    m_aNodes = std::move(nodes);
    m_aPairs = std::move(pairs);
    return true;
}

void MsgNegotiateResponse::Write(BitStream& stream) const
{
    stream.WriteByte(kNegotiateResponse);
    stream.WriteByte(uint8_t(m_iType));
    uint8_t cookie[4];
    for (int i = 0; i < 4; ++i) cookie[i] = uint8_t(m_uiCookie >> (8 * i));
    stream.WriteBlock4(cookie);
    stream.WriteByte(m_bHasAddress ? 1 : 0);
    // Bytes 0 to 7 and 24 to 31 stay zero. The peer id at 8 and the family at 16 go lowest byte
    // first, while the port at 18 and the address at 20 go highest byte first, as in a socket
    // address: port 0x1E61 is written as 1E 61. The record is filled even when m_bHasAddress is
    // false.
    uint8_t record[kAddressSize] = {};
    const uint64_t id = m_oAddress.GetPeerId();
    for (int i = 0; i < 8; ++i) record[8 + i] = uint8_t(id >> (8 * i));
    const ZUN::SocketAddressV4& a = m_oAddress.GetSocketAddress();
    record[16] = uint8_t(a.family);
    record[17] = uint8_t(a.family >> 8);
    const uint16_t port = m_oAddress.GetPort();
    record[18] = uint8_t(port >> 8);
    record[19] = uint8_t(port);
    const uint32_t ip = m_oAddress.GetIp();
    for (int i = 0; i < 4; ++i) record[20 + i] = uint8_t(ip >> (8 * (3 - i)));
    stream.WriteBlock32(record);
}

bool MsgNegotiateResponse::Read(BitStream& stream)
{
    if (stream.ReadFailed()) return false;
    const uint8_t type = stream.ReadByte();
    uint8_t cookie[4];
    stream.ReadBlock4(cookie);
    // Only the value 1 counts as true; another non-zero byte is read as no address.
    const bool hasAddress = stream.ReadByte() == 1;
    uint8_t record[kAddressSize];
    stream.ReadBlock32(record);
    if (stream.ReadFailed() || type > kAbort) return false;
    uint64_t id = 0;
    for (int i = 0; i < 8; ++i) id |= uint64_t(record[8 + i]) << (8 * i);
    const uint16_t family = uint16_t(record[16] | (record[17] << 8));
    const uint16_t port = uint16_t((record[18] << 8) | record[19]);
    uint32_t ip = 0;
    for (int i = 0; i < 4; ++i) ip = (ip << 8) | record[20 + i];
    // Family 2 is IPv4. The record is checked only when the flag is set, so without it m_oAddress
    // may hold a zero address or port and must not be connected to.
    if (hasAddress && (family != 2 || port == 0 || ip == 0)) return false;
    m_iType = type;
    m_uiCookie = uint32_t(cookie[0]) | uint32_t(cookie[1]) << 8 | uint32_t(cookie[2]) << 16 | uint32_t(cookie[3]) << 24;
    m_bHasAddress = hasAddress;
    m_oAddress = UGNetAddress(ip, port);
    // The address is rebuilt from IP and port alone, so the peer id has to be put back separately.
    m_oAddress.SetPeerId(id);
    return true;
}

} // namespace NET
