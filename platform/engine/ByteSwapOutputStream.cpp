#include "platform/engine/ByteSwapOutputStream.h"

namespace ZUN {

bool ByteSwapOutputStream::Write(const void* data, size_t size)
{
    if (m_uOrder != kBigEndian || (size != 2 && size != 4 && size != 8)) return m_target.Write(data, size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t swapped[8];
    for (size_t i = 0; i < size; ++i) swapped[i] = bytes[size - 1 - i];
    return m_target.Write(swapped, size);
}

} // namespace ZUN
