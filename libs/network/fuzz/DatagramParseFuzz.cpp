// Fuzz target: a received datagram, head to last packet, as the network manager reads it.
#include <cstdint>
#include <vector>

#include "FuzzChannels.h"
#include "libs/network/transport/DatagramReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetFuzz::EnsurePool();
    if (size > NET::DatagramReader::kMaxDatagramSize) size = NET::DatagramReader::kMaxDatagramSize;
    const std::vector<uint8_t> d = NetFuzz::WithChecksum(data, size);
    NET::DatagramReader reader;
    if (reader.Open(d.data(), uint32_t(d.size()), NetFuzz::kDescriptors, NetFuzz::kDescriptorCount) !=
        NET::DatagramReader::kValid)
        return 0;
    NET::NetPacket packet;
    uint64_t sum = 0;
    uint32_t count = 0;
    while (reader.Next(packet)) {
        ++count;
        // A borrowed payload lies inside the datagram.
        const uint8_t* p = packet.GetPayload();
        if (packet.GetPayloadSize() && (p < d.data() || p + packet.GetPayloadSize() > d.data() + d.size())) std::abort();
        for (uint32_t i = 0; i < packet.GetPayloadSize(); ++i) sum += p[i];
        NET::NetPacket kept;
        kept.DeepCopy(packet);
    }
    if (count != reader.GetPacketCount()) std::abort();
    return int(sum & 0);
}
