// Reading a received datagram: the head (main length, magic, link token), the checksum, then
// the packets of the main area with their payloads inline or in the appendix. A datagram is checked
// whole before any packet is handed on: one packet reaching past its area, a header the
// transport never sends or a read past the end drops all of it.
#pragma once
#include <cstdint>

#include "libs/network/base/BitStream.h"
#include "libs/network/transport/NetPacket.h"

namespace NET {

struct ChannelDescriptor;

class DatagramReader {
public:
    static constexpr uint16_t kMagic = 0x5547;
    // Main length (2), magic (2), link token (8).
    static constexpr uint32_t kHeadSize = 12;
    static constexpr uint32_t kChecksumSize = 4;
    // The receive buffer's size: longer datagrams are cut there by the socket.
    static constexpr uint32_t kMaxDatagramSize = 2400;

    enum Verdict {
        kForeign,     // not the transport's: too short, no main area, too long a main area or another magic
        kBadChecksum, // the transport's, damaged
        kMalformed,   // checksum right, packets do not fit their areas
        kValid,
    };

    // At least a head and a checksum, a main length that is not 0 and fits, and the magic.
    static bool IsTransportDatagram(const uint8_t* bytes, uint32_t length);
    // The link token of a transport datagram's head.
    static uint64_t ReadToken(const uint8_t* bytes);

    // Checks the datagram; on kValid the packets are read with Next. The bytes must outlive
    // the reader (payloads are borrowed from them).
    Verdict Open(const uint8_t* bytes, uint32_t length, const ChannelDescriptor* descriptors, uint32_t descriptorCount);
    // The next packet, its payload borrowed; false after the last.
    bool Next(NetPacket& packet);
    uint32_t GetPacketCount() const { return m_uiPacketCount; }

private:
    // Reads one packet and checks it stays in its area.
    bool ReadOne(NetPacket& packet);
    void Restart();

    const uint8_t* m_pBytes = nullptr;
    uint32_t m_uiMainEnd = 0;
    uint32_t m_uiAppendixOffset = 0;
    uint32_t m_uiPacketCount = 0;
    const ChannelDescriptor* m_pDescriptors = nullptr;
    uint32_t m_uiDescriptorCount = 0;
    bool m_bValid = false;
    BitStream m_oStream{nullptr, 0};
};

} // namespace NET
