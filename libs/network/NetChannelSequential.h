// Sequential channel: only packets newer than the newest received (up to 256 ahead) are
// delivered; older and repeated ones are dropped.
#pragma once
#include "libs/network/NetChannelBase.h"

namespace NET {

class NetChannelSequential : public NetChannelBase {
public:
    using NetChannelBase::NetChannelBase;
    ReceiveResult Receive(const NetPacket& packet) override;
};

} // namespace NET
