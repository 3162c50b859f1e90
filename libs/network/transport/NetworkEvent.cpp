// Transport events with their own copy of the data.
#include "libs/network/transport/NetworkEvent.h"

namespace NET {

NetworkEvent::NetworkEvent(uint8_t type, uint8_t value, uint64_t peerId, const BitStream* stream)
    : m_uiType(type), m_uiValue(value), m_uiPeerId(peerId)
{
    if (!stream) return;
    m_oData = SharedHandle<BitStream>::Make(stream->GetByteLength());
    if (m_oData) m_oData->CopyFrom(*stream);
}

} // namespace NET
