// Small numeric routines shared by physics, cameras, the UI and the race.
#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/HalfFloat.h"

#include <cmath>
#include <cstring>

float TanFloat(float x) { return std::tan(x); }
float AbsFloat(float x) { return std::fabs(x); }

int32_t TruncateToInt32(double value)
{
    // NaN fails both comparisons below, so it must be caught before the conversion.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT32_MAX;
    // The bound is one below INT32_MIN because truncation goes towards zero: -2147483648.5 still
    // converts to -2147483648.
    if (value <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

const float& MinFloat(const float& a, const float& b) { return a < b ? a : b; }
const float& MaxFloat(const float& a, const float& b) { return a > b ? a : b; }
const uint32_t& MaxUnsigned(const uint32_t& a, const uint32_t& b) { return a < b ? b : a; }
const void* const& MaxPointer(const void* const& a, const void* const& b)
{
    // Compared as integers, since the language leaves the order of pointers into unrelated objects
    // unspecified.
    return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b) ? a : b;
}
const int32_t& MinInt(const int32_t& a, const int32_t& b) { return b < a ? b : a; }

float SafeAcos(float x)
{
    // The result steps at the limit: 0.9999 gives about 0.0141, while anything above it gives
    // exactly 0. NaN passes both tests and reaches acos.
    if (x < -kSafeTrigLimit) return 3.1415927f;
    if (x > kSafeTrigLimit) return 0.0f;
    return std::acos(x);
}

float SafeAsin(float x)
{
    if (x < -kSafeTrigLimit) return -1.5707964f;
    if (x > kSafeTrigLimit) return 1.5707964f;
    return std::asin(x);
}

Rect RectFromPositionSize(float left, float top, float width, float height)
{
    return Rect{left, top, left + width, top + height};
}

float RectWidth(const Rect& r) { return r.right - r.left; }
float RectHeight(const Rect& r) { return r.bottom - r.top; }

float ClampFloat(float value, float minimum, float maximum) { return Clamp(value, minimum, maximum); }

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    uint32_t bits = 0;
    // An all-ones exponent marks infinity or NaN; every NaN becomes the same quiet NaN with only
    // its sign kept. For normal values, 0x3C00 has exponent 15, which becomes 127, and mantissa 0,
    // giving 1.0.
    if (exponent == 0x1Fu) {
        bits = sign | (mantissa ? 0x7FC00000u : 0x7F800000u);
    } else if (exponent != 0) {
        // Rebias the exponent (15 against 127); the mantissa keeps its ten bits on top.
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    } else {
        // Zero and the subnormals: mantissa x 2^-24, exact in single precision.
        const float magnitude = float(mantissa) * 0x1p-24f;
        // The sign is added to the bits afterwards, so 0x8000 gives -0.0 and 0x8001 gives -2^-24.
        std::memcpy(&bits, &magnitude, sizeof bits);
        bits |= sign;
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
