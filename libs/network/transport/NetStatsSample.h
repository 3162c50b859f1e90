// One second (or the running totals) of a link's figures; also the payload of the
// statistics report, 76 bytes in this field order, little-endian.
#pragma once
#include <cstdint>

namespace NET {

class BitStream;

struct NetStatsSample {
    static constexpr uint32_t kWireSize = 76;
    static constexpr uint32_t kDefaultPingInterval = 200;

    uint32_t m_uiDatagramsSent = 0;
    uint32_t m_uiBytesSent = 0;
    uint32_t m_uiDatagramsReceived = 0;
    uint32_t m_uiBytesReceived = 0;
    uint32_t m_uiReserved = 0;
    // Smoothed round-trip time in ms, held to 25 to 200.
    uint32_t m_uiPingInterval = kDefaultPingInterval;
    uint32_t m_uiPacketsQueued = 0;
    uint32_t m_uiDataPacketsSent = 0;
    uint32_t m_uiAcksSent = 0;
    uint32_t m_uiPacketsResent = 0;
    uint32_t m_uiPacketsReceived = 0;
    uint32_t m_uiAcksReceived = 0;
    uint32_t m_uiPacketsExpired = 0;
    // Average over the last ten pings, ms.
    uint32_t m_uiAverageRtt = 0;
    // (largest - smallest of the last ten) / average.
    float m_fRttSpread = 0.0f;
    uint32_t m_uiRttVariance = 0;
    uint32_t m_uiResendQueueLength = 0;
    // Datagrams of the peer lost, per second.
    float m_fLossRate = 0.0f;
    uint32_t m_uiByteRate = 0;

    void WriteTo(BitStream& stream) const;
    // False when the stream ran short.
    bool ReadFrom(BitStream& stream);
};

} // namespace NET
