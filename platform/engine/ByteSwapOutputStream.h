// An output stream over another that writes in a chosen byte order: the ghost files are
// written through one in little-endian order (the value 8), the order of the engine's
// streams, so that the bytes go through unchanged. Each write of 2, 4 or 8 bytes is one
// value; in big-endian order its bytes are reversed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/OutputStream.h"

namespace ZUN {

class ByteSwapOutputStream : public OutputStream {
public:
    enum Order : uint32_t {
        kBigEndian = 4,
        kLittleEndian = 8,
    };

    // Any order other than big-endian writes little-endian.
    ByteSwapOutputStream(OutputStream& target, uint32_t order) : m_target(target), m_uOrder(order) {}

    bool Write(const void* data, size_t size) override;
    uint32_t GetOrder() const { return m_uOrder; }

private:
    OutputStream& m_target;
    uint32_t m_uOrder;
};

} // namespace ZUN
