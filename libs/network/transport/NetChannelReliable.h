// Reliable channel: every message delivered once, as soon as it is complete, in the order of
// arrival.
#pragma once
#include "libs/network/transport/NetChannelReliableBase.h"

namespace NET {

class NetChannelReliable : public NetChannelReliableBase {
public:
    using NetChannelReliableBase::NetChannelReliableBase;

protected:
    MessageResult OnMessage(const NetPacket& message) override;
};

} // namespace NET
