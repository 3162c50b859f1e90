// Fuzz target: packets from a peer through a reliable and an ordered channel, which put
// fragments back together and hold early messages. The input is a run of datagrams, each
// preceded by its 16-bit length; the channels live for the whole input.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzChannels.h"
#include "libs/network/transport/DatagramReader.h"
#include "libs/network/transport/NetChannelBase.h"
#include "libs/network/transport/UGNetAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetFuzz::EnsurePool();
    NetFuzz::SinkOwner owner;
    NET::UGNetAddress remote(0x7F000001, 1000);
    remote.SetPeerId(42);
    std::unique_ptr<NET::NetChannelBase> channels[NetFuzz::kDescriptorCount];
    for (uint32_t i = 0; i < NetFuzz::kDescriptorCount; ++i)
        channels[i] = NET::NetChannelBase::Create(NetFuzz::kDescriptors[i], &owner, &remote);
    size_t at = 0;
    while (at + 2 <= size) {
        size_t n = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        if (n > size - at) n = size - at;
        if (n > NET::DatagramReader::kMaxDatagramSize) n = NET::DatagramReader::kMaxDatagramSize;
        const std::vector<uint8_t> d = NetFuzz::WithChecksum(data + at, n);
        at += n;
        NET::DatagramReader reader;
        if (reader.Open(d.data(), uint32_t(d.size()), NetFuzz::kDescriptors, NetFuzz::kDescriptorCount) !=
            NET::DatagramReader::kValid)
            continue;
        NET::NetPacket packet;
        while (reader.Next(packet)) {
            const uint32_t channel = packet.Header().m_uiChannel;
            if (packet.Header().m_uiPacketType != NET::kPacketData || channel >= NetFuzz::kDescriptorCount) continue;
            channels[channel]->Receive(packet);
        }
    }
    return int(owner.sum & 0);
}
