// Sparks as streaks: particles in head-tail pairs, the head integrated, the tail drawn
// behind it along the velocity, 0.1 long at rest and 1.5 long from speed 100 on.
#pragma once
#include "libs/gamelib/graphics/LocalParticleAffector.h"

namespace ZUN {

class ZUN_SparksParticleAffector : public ZUN_LocalParticleAffector {
public:
    void Update(CParticleUpdateArray& particles, float dt, float unused) override;
};

} // namespace ZUN
