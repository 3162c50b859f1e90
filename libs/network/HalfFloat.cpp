#include "libs/network/HalfFloat.h"

#include <cstring>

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

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits = 0;
    if (exponent == 0x1Fu) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent - 15 + 127) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else {
        // A subnormal half is a normal float: shift its leading one into place.
        int e = -14;
        while (!(mantissa & 0x400u)) {
            mantissa <<= 1;
            --e;
        }
        bits = sign | (uint32_t(e + 127) << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace NET
