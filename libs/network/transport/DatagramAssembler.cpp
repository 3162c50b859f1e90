// Datagram assembly on the send side.
#include "libs/network/transport/DatagramAssembler.h"

#include "libs/network/transport/DatagramChecksum.h"
#include "libs/network/transport/DatagramReader.h"
#include "libs/network/transport/NetPacket.h"

namespace NET {

// Each datagram is laid out as head, whole packets, headers whose payloads travel apart, those
// payloads, then the checksum. Whole packets go straight into the send stream, while detached
// headers and payloads wait in two side streams until Finish appends them. Begin must come first,
// since Add and Finish do nothing without its stream. WriteSingle touches none of that state, but
// it rewinds the stream it is given, so it must not be handed one between Begin and Finish.
DatagramAssembler::DatagramAssembler() : m_oMainScratch(), m_oAppendix(kAppendixSize) {}

void DatagramAssembler::WriteHead(BitStream& send, uint64_t token)
{
    send.Rewind();
    send.WriteInt16(0);
    send.WriteInt16(int16_t(DatagramReader::kMagic));
    send.WriteInt64(int64_t(token));
}

uint32_t DatagramAssembler::Seal(BitStream& send, uint32_t mainLength)
{
    uint8_t* bytes = send.GetWriteData();
    if (!bytes || send.WriteFailed()) return 0;
    // The length goes into the head directly; the cursor stays at the end.
    bytes[0] = uint8_t(mainLength);
    bytes[1] = uint8_t(mainLength >> 8);
    // The length bytes are already in place, so the checksum covers them too. It is computed over
    // the bytes written so far, before its own four are added.
    send.WriteInt32(int32_t(DatagramChecksum(bytes, send.GetByteLength())));
    return send.WriteFailed() ? 0 : send.GetByteLength();
}

void DatagramAssembler::Begin(BitStream& send, uint64_t token)
{
    m_pSend = &send;
    m_uiToken = token;
    WriteHead(send, token);
    m_oMainScratch.Rewind();
    m_oAppendix.Rewind();
    m_uiPackets = 0;
}

uint32_t DatagramAssembler::GetRoom() const
{
    if (!m_pSend) return 0;
    const uint32_t used = m_pSend->GetByteLength() + m_oMainScratch.GetByteLength() + m_oAppendix.GetByteLength();
    // Right after Begin only the 12-byte head is held, so 1196 - 12 = 1184 bytes are left. The
    // comparison keeps the unsigned subtraction from wrapping.
    return used >= kRoomLimit ? 0 : kRoomLimit - used;
}

bool DatagramAssembler::Add(const NetPacket& packet, bool payloadInAppendix)
{
    if (!m_pSend || packet.GetWireSize() > GetRoom()) return false;
    if (payloadInAppendix) {
        // Both side streams are checked before either is written, so a refusal never leaves a
        // header without its payload.
        if (m_oMainScratch.GetByteLength() + packet.GetHeaderWireSize() > m_oMainScratch.GetCapacity() ||
            m_oAppendix.GetByteLength() + packet.GetPayloadSize() > m_oAppendix.GetCapacity())
            return false;
        packet.WriteHeader(m_oMainScratch);
        if (packet.GetPayloadSize() && packet.GetPayload())
            m_oAppendix.WriteBytes(packet.GetPayload(), int32_t(packet.GetPayloadSize()));
    } else {
        packet.Write(*m_pSend);
    }
    ++m_uiPackets;
    return true;
}

uint32_t DatagramAssembler::Finish()
{
    if (!m_pSend) return 0;
    BitStream& send = *m_pSend;
    send.Append(m_oMainScratch);
    // Measured between the two appends, so that the appendix is not counted. With 100 bytes of
    // whole packets and 20 of detached headers it is 120, and the reader looks for the appendix at
    // byte 12 + 120 = 132.
    const uint32_t mainLength = send.GetByteLength() - DatagramReader::kHeadSize;
    send.Append(m_oAppendix);
    return Seal(send, mainLength);
}

uint32_t DatagramAssembler::WriteSingle(BitStream& send, const NetPacket& packet, uint64_t token)
{
    WriteHead(send, token);
    packet.Write(send);
    return Seal(send, send.GetByteLength() - DatagramReader::kHeadSize);
}

} // namespace NET
