// Shared by the transport tests: the online memory pool, a recording channel owner, and
// packets built for a channel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/transport/NetChannelOwner.h"
#include "libs/network/transport/NetPacket.h"

namespace NetTest {

// The transport's payloads live in the online memory pool.
inline void EnsurePool() { ASSERT_TRUE(CreateLockedHeap()); }

// Takes every block the pool still has until released: for tests of an exhausted pool.
class PoolFiller {
public:
    PoolFiller()
    {
        for (size_t size = 256 * 1024; size >= 1; size /= 2)
            while (void* p = LockedHeapAlloc(size)) m_blocks.push_back(p);
    }
    ~PoolFiller() { Release(); }
    void Release()
    {
        for (void* p : m_blocks) LockedHeapFree(p);
        m_blocks.clear();
    }

private:
    std::vector<void*> m_blocks;
};

struct Delivery {
    enum Kind { kData, kToAll, kToConnection } kind;
    uint64_t sender;      // data: the sender; to all: the excepted peer; to a connection: the source
    uint64_t destination; // to a connection
    uint32_t channel;
    uint32_t queue;
    std::string bytes;
};

class RecordingOwner : public NET::NetChannelOwner {
public:
    void OnChannelData(uint64_t senderId, uint32_t channelId, NET::BitStream& s) override
    {
        log.push_back({Delivery::kData, senderId, 0, channelId, 0, Bytes(s)});
    }
    bool SendToAll(NET::BitStream& s, uint32_t channelId, uint32_t queue, uint32_t, uint64_t excepted) override
    {
        log.push_back({Delivery::kToAll, excepted, 0, channelId, queue, Bytes(s)});
        return true;
    }
    bool SendToConnection(uint64_t peerId, NET::BitStream& s, uint32_t channelId, uint32_t queue, uint32_t,
                          uint64_t source) override
    {
        log.push_back({Delivery::kToConnection, source, peerId, channelId, queue, Bytes(s)});
        return knownPeer == peerId;
    }

    static std::string Bytes(const NET::BitStream& s)
    {
        return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
    }
    // The payloads delivered as data, in order.
    std::vector<std::string> Data() const
    {
        std::vector<std::string> out;
        for (const Delivery& d : log)
            if (d.kind == Delivery::kData) out.push_back(d.bytes);
        return out;
    }

    std::vector<Delivery> log;
    uint64_t knownPeer = 0;
};

// A direct data packet on the channel with a payload of its own.
inline NET::NetPacket DataPacket(uint32_t channel, uint32_t sequence, const std::string& payload)
{
    NET::NetPacketHeader h;
    h.m_uiChannel = channel;
    h.m_uiSequence = sequence;
    h.m_uiPacketType = NET::kPacketData;
    return NET::NetPacket(h, payload.data(), uint32_t(payload.size()), NET::NetPacket::kCopy);
}

// Fragment `index` of a message cut as a sender cuts it, fragment 0 at `firstSequence`.
inline NET::NetPacket Fragment(uint32_t channel, uint32_t firstSequence, const std::string& message, uint32_t index)
{
    const uint32_t count = NET::NetPacket::FragmentCountFor(uint32_t(message.size()));
    const size_t at = size_t(index) * NET::kFragmentSize;
    const std::string part = message.substr(at, NET::kFragmentSize);
    NET::NetPacket p = DataPacket(channel, (firstSequence + index) % NET::kSequenceCount, part);
    p.Header().m_bHasFragmentInfo = true;
    p.Header().m_uiFragmentCount = uint8_t(count);
    p.Header().m_uiFragmentIndex = uint8_t(index);
    return p;
}

inline std::string Pattern(size_t n, uint32_t seed = 1)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return s;
}

} // namespace NetTest
