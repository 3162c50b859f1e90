// How the owner of the transport describes one channel of every connection: its id, its
// delivery guarantee, its default send queue and mode, and whether its payloads travel in
// the datagram's appendix.
#pragma once
#include <cstdint>

namespace NET {

enum EChannelType : uint32_t { kChannelUnreliable = 0, kChannelReliable = 1, kChannelSequential = 2, kChannelOrdered = 3 };
// Send modes; kModeDefault and kQueueDefault stand for the descriptor's own.
enum ESendMode : uint32_t { kModeNormal = 0, kModeImmediate = 1, kModeNeverDropped = 2, kModeDefault = 4 };
constexpr uint32_t kQueueDefault = 4;

struct ChannelDescriptor {
    ChannelDescriptor() = default;
    ChannelDescriptor(uint32_t channelId, uint32_t type, uint32_t defaultQueue, uint32_t defaultMode, uint32_t appendix)
        : m_uiDefaultQueue(defaultQueue), m_uiDefaultMode(defaultMode), m_uiChannelId(channelId), m_uiAppendix(appendix),
          m_uiType(type)
    {
    }

    bool IsReliable() const { return m_uiType == kChannelReliable || m_uiType == kChannelOrdered; }

    uint32_t m_uiDefaultQueue = 1;
    uint32_t m_uiDefaultMode = kModeNormal;
    uint32_t m_uiChannelId = 0;
    uint32_t m_uiAppendix = 0;
    uint32_t m_uiType = kChannelUnreliable;
};

} // namespace NET
