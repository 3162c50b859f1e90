// A saw tooth along the vehicle's forward axis that deepens with speed up to 20 m/s.
#pragma once
#include "libs/physics/TerrainBumpFunction.h"

class TerrainBumpSawTooth : public TerrainBumpFunction {
public:
    using TerrainBumpFunction::TerrainBumpFunction;
    void Evaluate(const ZUN::GVector3& position, const ZUN::GVector3& forward, const Physics::TerrainProperties& terrain,
                  float speed, float& o_height) const override;
    ZUN::Metadata::Class* GetClass() const override { return GetMetaClass(); }

    // The height of a saw tooth of a length and depth at a point along the axis.
    static float SawTooth(float along, float length, float intensity, float speed);

    float length = 0.0f;
    float intensity = 0.0f;
    ZUN_METADATA_DECLARE(TerrainBumpSawTooth);
};
