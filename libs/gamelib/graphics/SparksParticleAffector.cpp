// Spark streaks.
#include "libs/gamelib/graphics/SparksParticleAffector.h"

#include <cmath>

namespace ZUN {

// Simulates sparks as pairs of neighbouring particles, a head that moves and a tail derived from
// it. A living head first wakes a dead tail, then the pair ages together and dies together. After
// each step the tail copies the head's state and is set apart from it along the velocity, which
// gives the streak its length.
void ZUN_SparksParticleAffector::Update(CParticleUpdateArray& particles, float dt, float /*unused*/)
{
    const AffectorParams& p = m_params;
    const float limit = p.ageLimit;
    const uint32_t end = EndIn(particles);
    if (end <= m_uiFirst) return;
    // An odd particle at the end is left untouched: a range of 7 makes 3 pairs.
    const uint32_t pairs = (end - m_uiFirst) / 2;
    for (uint32_t k = 0; k < pairs; ++k) {
        const uint32_t h = m_uiFirst + 2 * k, tl = h + 1;
        SParticleVec4& headSr = particles.scaleRotation[h];
        SParticleVec4& tailSr = particles.scaleRotation[tl];
        if (IsAlive(headSr) && !IsAlive(tailSr)) {
            tailSr = headSr;
            particles.age[tl] = particles.age[h];
        }
        if (!IsAlive(tailSr)) continue;
        const float d = particles.age[tl];
        // Runs until a step makes the age positive. The index counts from the start of this range,
        // not of the system.
        if (d <= 0.0f) BindParticle(particles.emitter[tl], 2 * k + 1, true);
        const float f = d + dt;
        // Tested after adding the step, so the life fraction used below stays under 1.
        if (f >= limit) {
            Kill(headSr);
            Kill(tailSr);
            continue;
        }
        SParticleVec4& pos = particles.position[h];
        SParticleVec4& vel = particles.velocity[h];
        particles.age[h] = f;
        pos.x += vel.x * dt;
        pos.y += vel.y * dt;
        pos.z += vel.z * dt;
        vel.x += p.acceleration[0] * dt;
        vel.y += p.acceleration[1] * dt;
        vel.z += p.acceleration[2] * dt;
        vel.w += p.acceleration[3] * dt;
        pos.w = f / limit;
        ColourAt(p, f / limit, particles.colour[h]);
        headSr.x += p.sizeRate[0] * dt;
        headSr.y += p.sizeRate[1] * dt;
        headSr.z += tailSr.w * dt;
        // The tail takes the head's state, then trails it along the velocity.
        particles.age[tl] = f;
        tailSr = headSr;
        particles.velocity[tl] = vel;
        particles.colour[tl] = particles.colour[h];
        particles.position[tl] = pos;
        if (std::fabs(vel.x) >= 0.001f || std::fabs(vel.y) >= 0.001f || std::fabs(vel.z) >= 0.001f ||
            std::fabs(vel.w) >= 0.001f) {
            const float s = std::sqrt(vel.x * vel.x + vel.y * vel.y + vel.z * vel.z);
            // The check above also passes when only the fourth component is large, so a zero speed
            // must be kept from the division.
            if (s > 0.0f) {
                float w = s / 100.0f;
                w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
                // Length runs from 0.1 at rest to 1.5 at speed 100 and above. Velocity (30, 40, 0)
                // has speed 50, so w is 0.5, the length 0.8 and the tail's offset from the head
                // (0.48, 0.64, 0).
                const float length = 0.1f + (1.5f - 0.1f) * w;
                SParticleVec4& tailPos = particles.position[tl];
                tailPos.x = pos.x + vel.x * (length / s);
                tailPos.y = pos.y + vel.y * (length / s);
                tailPos.z = pos.z + vel.z * (length / s);
            }
        }
    }
}

} // namespace ZUN
