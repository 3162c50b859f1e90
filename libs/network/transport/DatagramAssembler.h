// Building a datagram to send: the head with the link's token, the packets of the main area (headers of channels
// that keep payloads in the appendix gathered apart), the appendix, and the checksum. One
// assembler and one send stream serve every datagram a manager sends.
#pragma once
#include <cstdint>

#include "libs/network/base/BitStream.h"

namespace NET {

class NetPacket;

class DatagramAssembler {
public:
    // A datagram sent is at most this long; its packets and head stay within kRoomLimit
    // (the checksum follows).
    static constexpr uint32_t kDatagramLimit = 1200;
    static constexpr uint32_t kRoomLimit = kDatagramLimit - 4;
    static constexpr uint32_t kMainScratchSize = 1024;
    static constexpr uint32_t kAppendixSize = 1200;

    DatagramAssembler();

    // Rewinds the send stream and writes the head (main length 0, magic, the token).
    void Begin(BitStream& send, uint64_t token);
    // Room left for packets: kRoomLimit less what the three streams hold (the head included).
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
    static uint32_t WriteSingle(BitStream& send, const NetPacket& packet, uint64_t token);

private:
    static void WriteHead(BitStream& send, uint64_t token);
    static uint32_t Seal(BitStream& send, uint32_t mainLength);

    BitStream* m_pSend = nullptr;
    BitStream m_oMainScratch;
    BitStream m_oAppendix;
    uint32_t m_uiPackets = 0;
    uint64_t m_uiToken = 0;
};

} // namespace NET
