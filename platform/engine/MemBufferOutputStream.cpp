/*
 * Appends bytes or zeros at the fill mark; comparing with the room left, not adding the size to
 * the mark, means a huge size cannot wrap around.
 */
#include "platform/engine/MemBufferOutputStream.h"

#include <cstring>

namespace ZUN {

bool MemBufferOutputStream::Write(const void* data, size_t size)
{
    if (size > m_capacity - m_size) return false;
    if (size) std::memcpy(m_pBuffer + m_size, data, size);
    m_size += size;
    return true;
}

bool MemBufferOutputStream::WriteZeros(size_t size)
{
    if (size > m_capacity - m_size) return false;
    if (size) std::memset(m_pBuffer + m_size, 0, size);
    m_size += size;
    return true;
}

} // namespace ZUN
