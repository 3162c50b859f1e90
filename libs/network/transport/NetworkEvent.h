// What the transport's users queue for their owner: a connection result, a closed link, a
// received message, a critical situation or a transport failure, with a copy of the data
// that outlives the receive buffer.
#pragma once
#include <cstdint>

#include "libs/network/base/BitStream.h"
#include "libs/network/base/SharedHandle.h"

namespace NET {

struct NetworkEvent {
    enum Type : uint8_t {
        kConnectionResult = 0,
        kMeshConnectionResult = 1,
        kConnectionClosed = 2,
        kMessageReceived = 3,
        kCriticalSituation = 4,
        kTransportFailure = 5,
    };

    NetworkEvent() = default;
    // Copies the stream (when there is one) into a stream of its own, sized to it and held
    // in a shared handle; without room in the online memory pool the data stays empty.
    NetworkEvent(uint8_t type, uint8_t value, uint64_t peerId, const BitStream* stream);

    uint8_t m_uiType = 0;
    uint8_t m_uiValue = 0;
    uint64_t m_uiPeerId = 0;
    SharedHandle<BitStream> m_oData;
};

} // namespace NET
