#include "libs/genericlib/HalfFloat.h"

#include <cstring>

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    uint32_t bits = 0;
    if (exponent == 0x1Fu) {
        bits = sign | (mantissa ? 0x7FC00000u : 0x7F800000u);
    } else if (exponent != 0) {
        // Rebias the exponent (15 against 127); the mantissa keeps its ten bits on top.
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    } else {
        // Zero and the subnormals: mantissa x 2^-24, exact in single precision.
        const float magnitude = float(mantissa) * 0x1p-24f;
        std::memcpy(&bits, &magnitude, sizeof bits);
        bits |= sign;
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
