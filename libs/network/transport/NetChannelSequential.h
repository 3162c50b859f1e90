// Sequential channel: only packets newer than the newest received (up to 64 ahead, further
// once the sender's next packet confirms the jump) are delivered; older and repeated ones
// are dropped.
#pragma once
#include "libs/network/transport/NetChannelBase.h"

namespace NET {

class NetChannelSequential : public NetChannelBase {
public:
    using NetChannelBase::NetChannelBase;
    ReceiveResult Receive(const NetPacket& packet) override;
};

} // namespace NET
