/*
 * Copies out the next bytes and moves on; a request beyond the rest consumes nothing.
 */
#include "platform/engine/MemInputStream.h"

#include <cstring>

namespace ZUN {

bool MemInputStream::Read(void* data, size_t size)
{
    if (size > m_size - m_position) return false;
    if (size) std::memcpy(data, m_pData + m_position, size);
    m_position += size;
    return true;
}

} // namespace ZUN
