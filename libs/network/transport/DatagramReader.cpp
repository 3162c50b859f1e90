// Datagram parsing: head, checksum, then every packet checked before any is used.
#include "libs/network/transport/DatagramReader.h"

#include "libs/genericlib/LittleEndian.h"
#include "libs/network/transport/DatagramChecksum.h"

namespace NET {

bool DatagramReader::IsTransportDatagram(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length < kHeadSize + kChecksumSize) return false;
    const uint32_t main = ZUN::LoadLittleEndian<uint16_t>(bytes);
    return main != 0 && length >= main + kHeadSize && ZUN::LoadLittleEndian<uint16_t>(bytes + 2) == kMagic;
}

uint64_t DatagramReader::ReadToken(const uint8_t* bytes) { return ZUN::LoadLittleEndian<uint64_t>(bytes + 4); }

DatagramReader::Verdict DatagramReader::Open(const uint8_t* bytes, uint32_t length, const ChannelDescriptor* descriptors,
                                             uint32_t descriptorCount)
{
    m_bValid = false;
    m_uiPacketCount = 0;
    if (!IsTransportDatagram(bytes, length)) return kForeign;
    const uint32_t body = length - kChecksumSize;
    if (DatagramChecksum(bytes, body) != ZUN::LoadLittleEndian<uint32_t>(bytes + body)) return kBadChecksum;
    m_pBytes = bytes;
    m_uiMainEnd = kHeadSize + ZUN::LoadLittleEndian<uint16_t>(bytes);
    // The main area must end before the checksum.
    if (m_uiMainEnd > body) return kMalformed;
    m_pDescriptors = descriptors;
    m_uiDescriptorCount = descriptorCount;
    m_oStream = BitStream(bytes, body);
    Restart();
    NetPacket scratch;
    uint32_t count = 0;
    while (m_oStream.GetCursorByte() < m_uiMainEnd) {
        if (!ReadOne(scratch)) return kMalformed;
        ++count;
    }
    m_uiPacketCount = count;
    m_bValid = true;
    Restart();
    return kValid;
}

void DatagramReader::Restart()
{
    // The stream over the received bytes keeps its whole length as content: only the cursor
    // goes back to the first packet.
    m_oStream.SetCursor(kHeadSize * 8);
    m_uiAppendixOffset = m_uiMainEnd;
}

bool DatagramReader::ReadOne(NetPacket& packet)
{
    if (!packet.ReadPacket(m_oStream, m_uiAppendixOffset, m_pDescriptors, m_uiDescriptorCount, NetPacket::kBorrow))
        return false;
    return uint64_t(m_oStream.GetCursor()) <= uint64_t(m_uiMainEnd) * 8;
}

bool DatagramReader::Next(NetPacket& packet)
{
    if (!m_bValid || m_oStream.GetCursorByte() >= m_uiMainEnd) return false;
    return ReadOne(packet);
}

} // namespace NET
