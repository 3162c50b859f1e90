// Gradient noise on an integer lattice.
#include "libs/physics/PerlinNoise.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

// Sums several octaves of gradient noise into one height per point. SampleNoise scales the point
// by frequency, then for each octave folds the coordinates into a range int32_t can hold and hands
// them to LatticeNoise, which blends the gradients of the eight corners around the point. The
// corner gradients come from a hash of the lattice position and the seed, so equal settings and
// coordinates give equal heights and sampling changes no state.
ZUN_METADATA_DEFINE(PerlinNoise, "PerlinNoise")
{
    c.Member("maxHeight", &PerlinNoise::maxHeight);
    c.Member("frequency", &PerlinNoise::frequency);
    c.Member("lacunarity", &PerlinNoise::lacunarity);
    c.Member("octaveCount", &PerlinNoise::octaveCount);
    c.Member("persistence", &PerlinNoise::persistence);
    c.Member("seed", &PerlinNoise::seed);
}

namespace {

// 32 unit gradients.
constexpr float kGradients[32][3] = {
    {-0.763874f, -0.596439f, -0.246489f}, {0.396055f, 0.904518f, -0.158073f},   {-0.499004f, -0.866500f, -0.013163f},
    {0.468724f, -0.824756f, 0.316346f},   {0.829598f, 0.431950f, 0.353816f},    {-0.454473f, 0.629497f, -0.630228f},
    {-0.162349f, -0.869962f, -0.465628f}, {0.932805f, 0.253451f, 0.256198f},    {-0.345419f, 0.927299f, -0.144227f},
    {-0.715026f, -0.293698f, -0.634413f}, {-0.245997f, 0.717467f, -0.651711f},  {-0.967409f, -0.250435f, -0.037451f},
    {0.901729f, 0.397108f, -0.170852f},   {0.892657f, -0.072062f, -0.444938f},  {0.026008f, -0.036170f, 0.999007f},
    {0.949107f, -0.194860f, 0.247439f},   {0.471803f, -0.807064f, -0.355036f},  {0.879737f, 0.141845f, 0.453809f},
    {0.570747f, 0.696415f, 0.435033f},    {-0.141751f, -0.988233f, -0.057458f}, {-0.582190f, -0.030300f, 0.812488f},
    {-0.609220f, 0.239482f, -0.755975f},  {0.299394f, -0.197066f, -0.933557f},  {-0.851615f, -0.220702f, -0.475440f},
    {0.848886f, 0.341829f, -0.403169f},   {-0.156129f, -0.687241f, 0.709453f},  {-0.665651f, 0.626724f, 0.405124f},
    {0.595914f, -0.674582f, 0.435690f},   {0.171025f, -0.509292f, 0.843428f},   {0.786050f, 0.536414f, -0.307222f},
    {0.189050f, -0.791613f, 0.581042f},   {-0.294916f, 0.844994f, 0.446105f},
};

// The hash picks one of the 32 gradients, and the result is its dot product with the offset from
// the corner, so a corner contributes 0 at its own position. For i = 1 and the rest 0, n is 1619,
// 1619 ^ 50 ends in the bits of 1, and row 1 is used.
float CornerGradient(float x, float y, float z, int32_t i, int32_t j, int32_t k, int32_t seed)
{
    // Wrap-around arithmetic.
    int32_t n = int32_t(1619u * uint32_t(i) + 31337u * uint32_t(j) + 6971u * uint32_t(k) + 1013u * uint32_t(seed));
    n ^= n >> 5;
    // Masking keeps the index within 0 to 31 even when the wrapped hash is negative.
    n &= 31;
    const float* g = kGradients[n];
    return (g[0] * (x - float(i)) + g[1] * (y - float(j)) + g[2] * (z - float(k))) * 2.12f;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float EaseCubic(float t) { return t * t * (3.0f - 2.0f * t); }
float EaseQuintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The lattice cell below a coordinate; a whole number (0 included) counts as the cell's top.
int32_t LowerCorner(float v) { return v > 0.0f ? int32_t(v) : int32_t(v) - 1; }

float Weight(float t, int32_t quality)
{
    switch (quality) {
    case 0: return t;
    case 1: return std::clamp(EaseCubic(t), 0.0f, 1.0f);
    case 2: return std::clamp(EaseQuintic(t), 0.0f, 1.0f);
    default: return 0.0f;
    }
}

} // namespace

// Keeps the later conversion to int32_t defined, with room for the upper corner's + 1. The
// remainder is stretched over the whole range: 1.5 R folds to 2 * 0.5 R - R = 0, and R itself to
// -R.
double PerlinNoise::FoldToIntRange(double v)
{
    constexpr double R = 1073741824.0; // 2^30
    if (v >= R) return 2.0 * std::fmod(v, R) - R;
    if (v <= -R) return 2.0 * std::fmod(v, R) + R;
    return v;
}

float PerlinNoise::LatticeNoise(float x, float y, float z, int32_t seed, int32_t quality)
{
    // 2.5 lies in the cell from 2 to 3, -0.5 in the one from -1 to 0.
    const int32_t x0 = LowerCorner(x), y0 = LowerCorner(y), z0 = LowerCorner(z);
    const int32_t x1 = x0 + 1, y1 = y0 + 1, z1 = z0 + 1;
    const float tx = Weight(x - float(x0), quality);
    const float ty = Weight(y - float(y0), quality);
    const float tz = Weight(z - float(z0), quality);
    const auto n = [&](int32_t i, int32_t j, int32_t k) { return CornerGradient(x, y, z, i, j, k, seed); };
    // Blends along x, then y, on the lower z face; c1 does the same on the upper one.
    const float c0 = Lerp(Lerp(n(x0, y0, z0), n(x1, y0, z0), tx), Lerp(n(x0, y1, z0), n(x1, y1, z0), tx), ty);
    const float c1 = Lerp(Lerp(n(x0, y0, z1), n(x1, y0, z1), tx), Lerp(n(x0, y1, z1), n(x1, y1, z1), tx), ty);
    return Lerp(c0, c1, tz);
}

void PerlinNoise::SetOctaveCount(int32_t count) { octaveCount = std::clamp(count, 0, kMaxOctaves); }

float PerlinNoise::SampleNoise(float x, float y, float z) const
{
    // A point that is no finite number lies on no lattice.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0f;
    x *= frequency;
    y *= frequency;
    z *= frequency;
    float sum = 0.0f, amplitude = 1.0f;
    // Clamped again because octaveCount is public and registered, so it can be set without
    // SetOctaveCount.
    const int32_t octaves = std::clamp(octaveCount, 0, kMaxOctaves);
    for (int32_t i = 0; i < octaves; ++i) {
        // Beyond any lattice after too many octaves of a large lacunarity.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) break;
        // Each octave gets its own seed, so that the octaves don't repeat one pattern at different
        // scales; the unsigned sum wraps instead of overflowing.
        const float v = LatticeNoise(float(FoldToIntRange(x)), float(FoldToIntRange(y)), float(FoldToIntRange(z)),
                                     int32_t(uint32_t(seed) + uint32_t(i)), noiseQuality);
        sum += v * amplitude;
        amplitude *= persistence;
        x *= lacunarity;
        y *= lacunarity;
        z *= lacunarity;
    }
    return sum * maxHeight;
}
