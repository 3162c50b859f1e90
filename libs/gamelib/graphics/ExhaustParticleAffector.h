// The exhaust plume: particles stay attached to the moving pipe, placed from its current
// frame along their velocity by their age instead of being integrated.
#pragma once
#include "libs/gamelib/graphics/LocalParticleAffector.h"

namespace ZUN {

class ZUN_ExhaustParticleAffector : public ZUN_LocalParticleAffector {
public:
    void Update(CParticleUpdateArray& particles, float dt, float unused) override;
};

} // namespace ZUN
