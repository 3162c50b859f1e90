// Random checkers: stripes across the diagonal of the ground, each at its own height drawn
// around a low or a high level.
#pragma once
#include "libs/physics/TerrainBumpFunction.h"

class TerrainBumpRandomCheckers : public TerrainBumpFunction {
public:
    using TerrainBumpFunction::TerrainBumpFunction;
    void Evaluate(const ZUN::GVector3& position, const ZUN::GVector3& forward, const Physics::TerrainProperties& terrain,
                  float speed, float& o_height) const override;
    ZUN::Metadata::Class* GetClass() const override { return GetMetaClass(); }

    float density = 0.0f;       // stripes per metre
    float coverageRatio = 0.0f; // read from the data, not used
    float lowLevel = 0.0f;      // height of even stripes
    float highLevel = 0.0f;     // height of odd stripes
    float standardDeviation = 0.0f;
    ZUN_METADATA_DECLARE(TerrainBumpRandomCheckers);
};
