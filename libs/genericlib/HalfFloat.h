// Half-precision numbers as the race's packed records carry them.
#pragma once
#include <cstdint>

// A 16-bit half-precision number (sign bit 15, exponent bits 10-14, mantissa bits 0-9) as a
// float: exact for every finite half and the infinities; every NaN gives the one quiet NaN
// 0x7FC00000 with the half's sign (its payload is dropped).
float HalfToFloat(uint16_t half);
