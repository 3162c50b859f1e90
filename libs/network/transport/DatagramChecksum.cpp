// Both sums are kept in 32 bits and cut to 16 at the end: wrapping modulo 2^32 keeps them
// right modulo 65536. Four bytes at a time: b += 4a + 4x0 + 3x1 + 2x2 + x3.
#include "libs/network/transport/DatagramChecksum.h"

namespace NET {

uint32_t DatagramChecksum(const void* bytes, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t a = 0;
    uint32_t b = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint32_t x0 = uint32_t(int32_t(int8_t(p[i])));
        const uint32_t x1 = uint32_t(int32_t(int8_t(p[i + 1])));
        const uint32_t x2 = uint32_t(int32_t(int8_t(p[i + 2])));
        const uint32_t x3 = uint32_t(int32_t(int8_t(p[i + 3])));
        b += 4 * a + 4 * x0 + 3 * x1 + 2 * x2 + x3;
        a += x0 + x1 + x2 + x3;
    }
    for (; i < n; ++i) {
        a += uint32_t(int32_t(int8_t(p[i])));
        b += a;
    }
    return ((b & 0xFFFFu) << 16) | (a & 0xFFFFu);
}

} // namespace NET
