// The payloads of the transport's own control packets: the connection-control record that
// opens and answers connections, and the link-control messages of a connected link.
#pragma once
#include <cstdint>

namespace NET {

class BitStream;

enum EConnectionControlType : uint8_t {
    kControlHello = 0,
    kControlHelloAccepted = 1,
    kControlRequest = 2,
    kControlResponse = 4,
    kControlDiscoveryAnswer = 5,
    kControlDiscovery = 6,
};

enum ELinkControl : uint8_t {
    kLinkDisconnectRequest = 0,
    kLinkDisconnect = 1,
    kLinkDisconnectConfirmed = 2,
    kLinkPing = 3,
    kLinkPong = 4,
    kLinkStatisticsReport = 5,
};

struct ConnectionControl {
    // Type, result and the sender's peer id; application data may follow.
    static constexpr uint32_t kSize = 10;
    // Request and reply data: the 10-bit payload size holds at most 1023 bytes in all.
    static constexpr uint32_t kMaxData = 1013;

    uint8_t m_uiType = kControlHello;
    uint8_t m_uiResult = 0;
    uint64_t m_uiPeerId = 0;

    void WriteTo(BitStream& stream) const;
    bool ReadFrom(BitStream& stream);
};

// Sizes of link-control payloads; a shorter one is ignored.
constexpr uint32_t kPingSize = 11;
constexpr uint32_t kPongSize = 11;
constexpr uint32_t kStatisticsReportSize = 77;

} // namespace NET
