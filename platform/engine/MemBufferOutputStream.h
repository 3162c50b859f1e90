// An output stream over a caller's fixed buffer: writes past its end fail and leave the
// buffer as it was, so a compressor can never run over the block it was given.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/OutputStream.h"

namespace ZUN {

class MemBufferOutputStream : public OutputStream {
public:
    MemBufferOutputStream(void* buffer, size_t capacity)
        : m_pBuffer(static_cast<uint8_t*>(buffer)), m_capacity(buffer ? capacity : 0)
    {
    }

    // False (nothing written) when the bytes do not fit.
    bool Write(const void* data, size_t size) override;
    bool WriteZeros(size_t size);
    size_t GetSize() const { return m_size; }
    size_t GetCapacity() const { return m_capacity; }

private:
    uint8_t* m_pBuffer;
    size_t m_capacity;
    size_t m_size = 0;
};

} // namespace ZUN
