// The tools' fixed generator (SplitMix64): the same numbers for a seed on every machine, so
// that what a tool makes from text (a picture's noise, a sound's) never changes between
// builds.
#pragma once
#include <cstdint>

namespace ToolRandom {

// The next value, the state moved on.
inline uint64_t Next(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace ToolRandom
