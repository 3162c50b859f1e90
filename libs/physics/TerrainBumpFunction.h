// A bump generator: a named procedural height function that a terrain record can use for
// the unevenness under the tyres.
#pragma once
#include "platform/engine/Math.h"

namespace Physics {
struct TerrainProperties;
}

class TerrainBumpFunction {
public:
    virtual ~TerrainBumpFunction() = default;
    // The bump height at a position for a tyre moving along the forward axis at a speed
    // (m/s) on the terrain.
    virtual void Evaluate(const ZUN::GVector3& position, const ZUN::GVector3& forward,
                          const Physics::TerrainProperties& terrain, float speed, float& o_height) const = 0;

    char key[32] = {}; // the first 32 characters of the generator's key, zero-padded
};
