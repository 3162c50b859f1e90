// Unreliable channel: late packets (up to 256 behind the newest) are delivered, each
// sequence number once; nothing is reordered. The newest moves on by at most 64 at once
// unless the sender's next packet confirms a longer jump.
#pragma once
#include "libs/network/transport/NetChannelBase.h"

namespace NET {

class NetChannelUnreliable : public NetChannelBase {
public:
    using NetChannelBase::NetChannelBase;
    ReceiveResult Receive(const NetPacket& packet) override;

private:
    ReceivedSequenceSet m_oReceived;
};

} // namespace NET
