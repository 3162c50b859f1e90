/*
 * Builds typed values from the raw bytes that the virtual Read delivers, lowest byte first. The
 * signed and float readers go through the 32-bit one, so they share its byte order and its way of
 * failing.
 */
#include "platform/engine/InputStream.h"

#include <cstring>

namespace ZUN {

bool InputStream::ReadBool(bool& value)
{
    uint8_t byte;
    if (!ReadUInt8(byte)) return false;
    value = byte != 0;
    return true;
}

bool InputStream::ReadUInt32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!Read(bytes, sizeof bytes)) return false;
    value = 0;
    // The bytes 01 02 00 00 give 0x0201 on any host.
    for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[i]) << (8 * i);
    return true;
}

bool InputStream::ReadInt32(int32_t& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits)) return false;
    value = int32_t(bits);
    return true;
}

bool InputStream::ReadUInt64(uint64_t& value)
{
    uint8_t bytes[8];
    if (!Read(bytes, sizeof bytes)) return false;
    value = 0;
    for (int i = 0; i < 8; ++i) value |= uint64_t(bytes[i]) << (8 * i);
    return true;
}

bool InputStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

} // namespace ZUN
