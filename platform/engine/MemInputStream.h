// An input stream over bytes the caller keeps (a replay block in memory, a fuzz input).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/InputStream.h"

namespace ZUN {

class MemInputStream : public InputStream {
public:
    MemInputStream(const void* data, size_t size)
        : m_pData(static_cast<const uint8_t*>(data)), m_size(data ? size : 0)
    {
    }

    bool Read(void* data, size_t size) override;
    size_t GetPosition() const override { return m_position; }
    size_t GetRemaining() const { return m_size - m_position; }

private:
    const uint8_t* m_pData;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace ZUN
