// The seeded generator's twin that reaches the whole of [0, 1): the same minimal-standard
// step on the same masked seed, without the 0.9999 scale. The cockpit read-outs draw their
// flicker from it.
#pragma once
#include <cstdint>

#include "libs/genericlib/Random.h"

inline float RandomUnitFloatB(uint32_t* seed)
{
    constexpr int32_t kModulus = 2147483647; // 2^31 - 1
    constexpr int32_t kMultiplier = 16807;
    constexpr int32_t kQuotient = 127773;
    constexpr int32_t kRemainder = 2836;
    int32_t state = static_cast<int32_t>(*seed ^ kRandomSeedMask);
    const int32_t k = state / kQuotient;
    state = kMultiplier * (state - k * kQuotient) - kRemainder * k;
    if (state < 0) state += kModulus;
    *seed = state == 0 ? kRandomZeroStateSeed : static_cast<uint32_t>(state) ^ kRandomSeedMask;
    return static_cast<float>(static_cast<double>(state) * (1.0 / 2147483648.0));
}
