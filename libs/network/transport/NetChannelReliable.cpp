// Immediate delivery of complete messages.
#include "libs/network/transport/NetChannelReliable.h"

namespace NET {

NetChannelReliableBase::MessageResult NetChannelReliable::OnMessage(const NetPacket& message)
{
    Deliver(message);
    return kMessageTaken;
}

} // namespace NET
