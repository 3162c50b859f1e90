// The seeded random generator that keeps replays, ghosts and online peers repeatable
// (each vehicle and race keeps its own seed), and fresh 64-bit seeds for ids.
#pragma once
#include <cstdint>

// XOR mask applied to the stored seed, and the seed stored in place of a zero state so
// that the generator never sticks at 0.
constexpr uint32_t kRandomSeedMask = 0x075BD924u;
constexpr uint32_t kRandomZeroStateSeed = 0x075BD923u;

// Advances the seed by one minimal-standard step (multiplier 16807, modulus 2^31 - 1) and
// returns a value in [0, 0.9999).
float RandomUnitFloat(uint32_t* seed);

// A seed for something that must differ between runs (session ids, request ids): low word
// process id ^ tick count rotated by 16 ^ low word of the calendar time, high word the
// calendar time's high word.
uint64_t MakeRandomSeed();
