/*
 * Writes and reads the fixed replay file header field by field in one shared order, so the bytes
 * in the file do not depend on the struct's padding.
 */
#include "game/race/replay/ReplayFileHeader.h"

#include "platform/engine/InputStream.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

bool ReplayFileHeader::Write(ZUN::OutputStream& out) const
{
    // The order must match Read. The chain stops at the first failed write, so a false result can
    // leave part of a header in the stream.
    return out.WriteUInt64(m_uMagicId) && out.WriteUInt64(m_uVersionId) && out.WriteUInt64(m_uGameId) &&
           out.WriteUInt32(m_auReserved[0]) && out.WriteUInt32(m_auReserved[1]) && out.WriteUInt32(m_auReserved[2]) &&
           out.WriteUInt64(m_uFormatTag) && out.WriteUInt32(m_uSettingsSize) && out.WriteUInt32(m_uReservedSize) &&
           out.WriteUInt32(m_uDataOffset);
}

bool ReplayFileHeader::Read(ZUN::InputStream& in)
{
    ReplayFileHeader read;
    if (!(in.ReadUInt64(read.m_uMagicId) && in.ReadUInt64(read.m_uVersionId) && in.ReadUInt64(read.m_uGameId) &&
          in.ReadUInt32(read.m_auReserved[0]) && in.ReadUInt32(read.m_auReserved[1]) &&
          in.ReadUInt32(read.m_auReserved[2]) && in.ReadUInt64(read.m_uFormatTag) &&
          in.ReadUInt32(read.m_uSettingsSize) && in.ReadUInt32(read.m_uReservedSize) &&
          in.ReadUInt32(read.m_uDataOffset)))
        return false;
    *this = read;
    return true;
}

uint32_t ReplayFileHeader::GetSize()
{
    // The buffer only has to be larger than the header: four fields of 8 bytes and six of 4 add up
    // to 56, well inside 1024.
    static const uint32_t s_size = [] {
        uint8_t buffer[1024];
        ZUN::MemBufferOutputStream out(buffer, sizeof buffer);
        ReplayFileHeader().Write(out);
        return uint32_t(out.GetSize());
    }();
    return s_size;
}

} // namespace Replay
