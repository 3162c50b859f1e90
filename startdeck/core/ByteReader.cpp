// Bounds-checked reading of the launcher's outside bytes.
#include "startdeck/core/ByteReader.h"

#include <cstring>

namespace Startdeck {

// The count is compared with what is left, not added to m_pos, so a huge count cannot wrap round.
// A zero count skips memcpy, as m_data may be null.
bool ByteReader::ReadBytes(void* out, size_t count)
{
    if (count > Remaining()) return false;
    if (count) std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    return true;
}

bool ByteReader::ReadInt32(int32_t& out)
{
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return false;
    // Bytes 2C 01 00 00 give 0x12C, 300.
    out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool ByteReader::ReadUtf16(char16_t& out)
{
    uint8_t b[2];
    if (!ReadBytes(b, 2)) return false;
    out = char16_t(b[0] | b[1] << 8);
    return true;
}

} // namespace Startdeck
