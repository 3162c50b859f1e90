// 16-bit IEEE 754 half-precision numbers, as state records and peers carry short values
// (lap times with the standings, a phantom's rotation and distance).
#pragma once
#include <cstdint>

namespace NET {

// To half precision: the first dropped mantissa bit is added to the kept ones (a carry
// runs on into the exponent), values below the half range become subnormals down to 2^-24
// and then zero, values above it infinity; a NaN becomes 0x7FFF with its sign.
uint16_t FloatToHalf(float value);
// Back to single precision; exact for every half (the shared conversion of genericlib).
float HalfToFloat(uint16_t half);

} // namespace NET
