/*
 * Splits values into bytes by shifting, lowest first, and hands them to Write in one call, so a
 * value is not half written: 0x01020304 goes out as 04 03 02 01.
 */
#include "platform/engine/OutputStream.h"

#include <cstring>

namespace ZUN {

bool OutputStream::WriteUInt32(uint32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
    return Write(bytes, sizeof bytes);
}

bool OutputStream::WriteUInt64(uint64_t value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(value >> (8 * i));
    return Write(bytes, sizeof bytes);
}

bool OutputStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteUInt32(bits);
}

} // namespace ZUN
