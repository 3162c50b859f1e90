#include "libs/network/base/HalfFloat.h"

#include <cstring>

#include "libs/genericlib/HalfFloat.h"

namespace NET {

uint16_t FloatToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    const uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFFu) return uint16_t(sign | (mantissa ? 0x7FFFu : 0x7C00u));
    // The exponent in half precision's bias (15 against 127).
    const int e = int(exponent) - 127 + 15;
    if (e >= 31) return uint16_t(sign | 0x7C00u);
    if (e <= 0) {
        // Subnormal: the mantissa with its leading one, shifted down; below 2^-25 nothing
        // is left, not even after rounding.
        if (e < -10) return sign;
        const uint32_t full = mantissa | 0x800000u;
        const int shift = 14 - e;
        uint32_t half = full >> shift;
        half += (full >> (shift - 1)) & 1u;
        return uint16_t(sign | half);
    }
    uint32_t half = (uint32_t(e) << 10) | (mantissa >> 13);
    // The first dropped bit rounds up; a carry out of the mantissa raises the exponent
    // (up to infinity).
    half += (mantissa >> 12) & 1u;
    return uint16_t(sign | half);
}

float HalfToFloat(uint16_t half) { return ::HalfToFloat(half); }

} // namespace NET
