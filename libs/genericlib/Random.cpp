// The seeded random generator and fresh seeds.
#include "libs/genericlib/Random.h"

#include <ctime>

#include "platform/engine/SystemInfo.h"
#include "platform/engine/Threads.h"

float RandomUnitFloat(uint32_t* seed)
{
    constexpr int32_t kModulus = 2147483647; // 2^31 - 1
    constexpr int32_t kMultiplier = 16807;
    constexpr int32_t kQuotient = 127773;    // kModulus / kMultiplier
    constexpr int32_t kRemainder = 2836;     // kModulus % kMultiplier
    // Schrage's method keeps 16807 * state mod (2^31 - 1) within 32 bits.
    int32_t state = static_cast<int32_t>(*seed ^ kRandomSeedMask);
    const int32_t k = state / kQuotient;
    state = kMultiplier * (state - k * kQuotient) - kRemainder * k;
    if (state < 0) state += kModulus;
    *seed = state == 0 ? kRandomZeroStateSeed : static_cast<uint32_t>(state) ^ kRandomSeedMask;
    // Scaled to [0, 1) as a float, then by 0.9999 so that the top is never reached.
    const float unit = static_cast<float>(static_cast<double>(state) * (1.0 / 2147483648.0));
    return unit * 0.9999f;
}

uint64_t MakeRandomSeed()
{
    const uint32_t ticks = ZUN::GetTickCount();
    const uint32_t rotated = (ticks << 16) | (ticks >> 16);
    const uint64_t now = static_cast<uint64_t>(static_cast<int64_t>(std::time(nullptr)));
    const uint32_t low = ZUN::GetCurrentProcessId() ^ rotated ^ static_cast<uint32_t>(now);
    return (now & 0xFFFFFFFF00000000ull) | low;
}
