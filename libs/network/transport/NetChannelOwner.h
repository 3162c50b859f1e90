// What a channel needs of the network manager that owns its connection: handing data to the
// application, sending to every connected machine, and passing a message on to the
// connection of another machine.
#pragma once
#include <cstdint>

namespace NET {

class BitStream;

class NetChannelOwner {
public:
    virtual ~NetChannelOwner() = default;
    // Data for the application, as sent by `senderId` on the channel.
    virtual void OnChannelData(uint64_t senderId, uint32_t channelId, BitStream& stream) = 0;
    // Gives the message to the application as coming from the excepted peer, then sends it
    // to every other usable connection; true when every send succeeded.
    virtual bool SendToAll(BitStream& stream, uint32_t channelId, uint32_t queue, uint32_t mode, uint64_t exceptedPeer) = 0;
    // Queues the message on the connection to `peerId` as relayed for `sourceId`; false
    // (recorded as "no usable connection") when there is none.
    virtual bool SendToConnection(uint64_t peerId, BitStream& stream, uint32_t channelId, uint32_t queue, uint32_t mode,
                                  uint64_t sourceId) = 0;
};

} // namespace NET
