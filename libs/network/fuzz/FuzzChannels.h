// Shared by the transport's fuzz targets: the channels the match maker describes, and an
// owner that takes whatever a channel hands on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/DatagramChecksum.h"
#include "libs/network/transport/NetChannelOwner.h"
#include "libs/network/transport/NetPacket.h"

namespace NetFuzz {

inline const NET::ChannelDescriptor kDescriptors[] = {
    {0, NET::kChannelUnreliable, 1, NET::kModeNormal, 1}, {1, NET::kChannelReliable, 1, NET::kModeNeverDropped, 0},
    {2, NET::kChannelUnreliable, 1, NET::kModeNormal, 0}, {3, NET::kChannelUnreliable, 0, NET::kModeImmediate, 0},
    {4, NET::kChannelOrdered, 1, NET::kModeNeverDropped, 0},
};
constexpr uint32_t kDescriptorCount = 5;

// The datagram with its checksum made right, so that the parser behind it is reached.
inline std::vector<uint8_t> WithChecksum(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> d(data, data + size);
    if (d.size() >= 8) {
        const uint32_t c = NET::DatagramChecksum(d.data(), d.size() - 4);
        for (int i = 0; i < 4; ++i) d[d.size() - 4 + size_t(i)] = uint8_t(c >> (8 * i));
    }
    return d;
}

class SinkOwner : public NET::NetChannelOwner {
public:
    void OnChannelData(uint64_t, uint32_t, NET::BitStream& s) override { Touch(s); }
    bool SendToAll(NET::BitStream& s, uint32_t, uint32_t, uint32_t, uint64_t) override
    {
        Touch(s);
        return true;
    }
    bool SendToConnection(uint64_t, NET::BitStream& s, uint32_t, uint32_t, uint32_t, uint64_t) override
    {
        Touch(s);
        return false;
    }
    uint64_t sum = 0;

private:
    void Touch(const NET::BitStream& s)
    {
        // A delivered message never exceeds what a sender may send.
        if (s.GetByteLength() > NET::kMaxMessageSize) std::abort();
        for (uint32_t i = 0; i < s.GetByteLength(); ++i) sum += s.GetData()[i];
    }
};

inline void EnsurePool()
{
    static const bool created = CreateLockedHeap();
    (void)created;
}

} // namespace NetFuzz
