// The saw-tooth generator, and the saw tooth the terrain records use themselves.
#include "libs/physics/TerrainBumpSawTooth.h"

#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

// Computes a ramp that sinks from 0 to -intensity over each length, then jumps back, scaled by
// speed. Evaluate projects the position on the forward axis and keeps tiny lengths from SawTooth,
// which divides by length.
ZUN_METADATA_DEFINE(TerrainBumpSawTooth, "TerrainBump::BumpGenerator::SawToothPattern")
{
    c.Parent<TerrainBumpFunction>();
    c.Member("length", &TerrainBumpSawTooth::length);
    c.Member("intensity", &TerrainBumpSawTooth::intensity);
}

float TerrainBumpSawTooth::SawTooth(float along, float length, float intensity, float speed)
{
    float m = std::fmod(along, length);
    // fmod keeps the sign of its first argument: -1 with length 4 gives -1, lifted here to 3.
    if (m < 0.0f) m += length;
    m /= length;
    const float f = speed > 20.0f ? 1.0f : speed / 20.0f;
    return -intensity * f * m;
}

void TerrainBumpSawTooth::Evaluate(const ZUN::GVector3& p, const ZUN::GVector3& forward,
                                   const Physics::TerrainProperties&, float speed, float& o_height) const
{
    o_height = intensity < 0.001f || length < 0.001f ? 0.0f : SawTooth(p.Dot(forward), length, intensity, speed);
}
