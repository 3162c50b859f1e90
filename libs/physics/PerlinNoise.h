// Lattice gradient noise summed over octaves: the height field of the noise bump generator.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

class PerlinNoise {
public:
    static constexpr int kMaxOctaves = 30;

    // The summed noise at a point, times maxHeight.
    float SampleNoise(float x, float y, float z) const;
    // Keeps the count within [0, kMaxOctaves].
    void SetOctaveCount(int32_t count);

    // One octave: gradient noise at lattice coordinates, interpolated by the quality
    // (0 linear, 1 cubic ease, 2 quintic ease, other: the lower corner only).
    static float LatticeNoise(float x, float y, float z, int32_t seed, int32_t quality);
    // Brings a coordinate within the lattice's integer range, leaving smaller ones as they are.
    static double FoldToIntRange(double v);

    float maxHeight = 0.1f;
    float frequency = 1.0f;
    float lacunarity = 2.0f;
    int32_t noiseQuality = 1;
    int32_t octaveCount = 6;
    float persistence = 0.5f;
    int32_t seed = 0;
    ZUN_METADATA_DECLARE(PerlinNoise);
};
