// Noise bumps: the summed lattice noise at the contact point.
#pragma once
#include "libs/physics/PerlinNoise.h"
#include "libs/physics/TerrainBumpFunction.h"

// Puts a noise generator behind the bump interface: the inherited constructor takes the key, and
// the noise settings sit in a public member that the metadata exposes.
class TerrainBumpPerlin : public TerrainBumpFunction {
public:
    using TerrainBumpFunction::TerrainBumpFunction;
    void Evaluate(const ZUN::GVector3& position, const ZUN::GVector3& forward, const Physics::TerrainProperties& terrain,
                  float speed, float& o_height) const override;
    ZUN::Metadata::Class* GetClass() const override { return GetMetaClass(); }

    PerlinNoise PerlinNoiseGenerator;
    ZUN_METADATA_DECLARE(TerrainBumpPerlin);
};
