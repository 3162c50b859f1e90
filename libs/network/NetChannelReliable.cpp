// Immediate delivery of complete messages.
#include "libs/network/NetChannelReliable.h"

namespace NET {

bool NetChannelReliable::OnMessage(const NetPacket& message)
{
    Deliver(message);
    return true;
}

} // namespace NET
