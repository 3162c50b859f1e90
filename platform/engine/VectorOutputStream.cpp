/*
 * Appends every write to the end of the byte vector and reports success.
 */
#include "platform/engine/VectorOutputStream.h"

namespace ZUN {

bool VectorOutputStream::Write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return true;
}

} // namespace ZUN
