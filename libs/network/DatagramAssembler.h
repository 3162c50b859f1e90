// Building a datagram to send: the head, the packets of the main area (headers of channels
// that keep payloads in the appendix gathered apart), the appendix, and the checksum. One
// assembler and one send stream serve every datagram a manager sends.
#pragma once
#include <cstdint>

#include "libs/network/BitStream.h"

namespace NET {

class NetPacket;

class DatagramAssembler {
public:
    // Packets and head of one datagram stay within this many bytes (a 1200-byte datagram
    // less the head and the checksum).
    static constexpr uint32_t kRoomLimit = 1192;
    static constexpr uint32_t kMainScratchSize = 1024;
    static constexpr uint32_t kAppendixSize = 1200;

    DatagramAssembler();

    // Rewinds the send stream and writes the head (main length 0, magic).
    void Begin(BitStream& send);
    // Room left for packets: 1192 less what the three streams hold.
    uint32_t GetRoom() const;
    // Writes the packet when its wire size fits the room: whole in the main area, or its
    // header there and its payload in the appendix. False when it does not fit.
    bool Add(const NetPacket& packet, bool payloadInAppendix);
    bool IsEmpty() const { return m_uiPackets == 0; }
    uint32_t GetPacketCount() const { return m_uiPackets; }
    // Joins the areas, writes the main length and appends the checksum; the datagram is the
    // send stream's bytes, this many of them.
    uint32_t Finish();

    // A datagram of one control packet, written and finished at once; its length.
    static uint32_t WriteSingle(BitStream& send, const NetPacket& packet);

private:
    static void WriteHead(BitStream& send);
    static uint32_t Seal(BitStream& send, uint32_t mainLength);

    BitStream* m_pSend = nullptr;
    BitStream m_oMainScratch;
    BitStream m_oAppendix;
    uint32_t m_uiPackets = 0;
};

} // namespace NET
