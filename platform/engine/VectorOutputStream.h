// An output stream that grows its own byte vector: a replay file is put together in memory
// before it goes to the disk in one piece.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/OutputStream.h"

namespace ZUN {

class VectorOutputStream : public OutputStream {
public:
    bool Write(const void* data, size_t size) override;
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    std::vector<uint8_t>& GetBytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace ZUN
