// The exhaust plume on its pipe.
#include "libs/gamelib/graphics/ExhaustParticleAffector.h"

namespace ZUN {

void ZUN_ExhaustParticleAffector::Update(CParticleUpdateArray& particles, float dt, float /*unused*/)
{
    const AffectorParams& p = m_params;
    const float limit = p.ageLimit;
    const uint32_t end = EndIn(particles);
    for (uint32_t i = m_uiFirst; i < end; ++i) {
        SParticleVec4& sr = particles.scaleRotation[i];
        if (!IsAlive(sr)) continue;
        const uint32_t j = i - m_uiFirst;
        const float a = particles.age[i];
        // Bound before the age test, so that a particle at age zero can find its emitter's entry
        // when it is placed below.
        if (a <= 0.0f) BindParticle(particles.emitter[i], j, true);
        if (a < 0.0f || a >= limit) {
            Kill(sr);
            continue;
        }
        particles.age[i] = a + dt;
        if (a + dt >= limit) {
            Kill(sr);
            continue;
        }
        // An unbound particle (its emitter has no entry) hangs from the origin.
        float base[3] = {0.0f, 0.0f, 0.0f};
        if (const EmitterFrameEntry* e = GetBinding(j)) {
            base[0] = e->current.m[3][0];
            base[1] = e->current.m[3][1];
            base[2] = e->current.m[3][2];
        }
        SParticleVec4& pos = particles.position[i];
        const SParticleVec4& vel = particles.velocity[i];
        // The place is worked out afresh from the pipe's, not added to the last one: base x 10,
        // velocity x 2, a 0.4 and dt 0.1 give 10 + 2 * 0.5 = 11.
        pos.x = base[0] + vel.x * (a + dt);
        pos.y = base[1] + vel.y * (a + dt);
        pos.z = base[2] + vel.z * (a + dt);
        // Taken from the age before the step, which the test above keeps from zero to under the
        // limit, so t stays below 1.
        const float t = a / limit;
        pos.w = t;
        ColourAt(p, t, particles.colour[i]);
        Grow(p, sr, dt);
    }
}

} // namespace ZUN
