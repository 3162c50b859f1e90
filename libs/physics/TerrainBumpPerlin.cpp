// Noise bumps.
#include "libs/physics/TerrainBumpPerlin.h"

#include <algorithm>

#include "libs/genericlib/MetadataRegistration.h"

// Samples the noise member at the contact point's three coordinates and limits the height to 0.1 m
// either way; forward axis, terrain and speed have no influence.
ZUN_METADATA_DEFINE(TerrainBumpPerlin, "TerrainBump::BumpGenerator::PerlinNoise")
{
    c.Parent<TerrainBumpFunction>();
    c.Member("PerlinNoiseGenerator", &TerrainBumpPerlin::PerlinNoiseGenerator);
}

void TerrainBumpPerlin::Evaluate(const ZUN::GVector3& p, const ZUN::GVector3&, const Physics::TerrainProperties&, float,
                                 float& o_height) const
{
    o_height = std::clamp(PerlinNoiseGenerator.SampleNoise(p.x, p.y, p.z), -0.1f, 0.1f);
}
