// Free particles in world space.
#include "libs/gamelib/graphics/SmokeAffector.h"

namespace ZUN {

// Steps a fixed range of independent particles: each call kills the expired, skips the dead, then
// moves, colours and grows the rest. Configure sets the range and copies the parameters, and
// Update clips the range to the arrays it gets. A zero scale in both axes is the only mark of
// death, shared by the kill and alive helpers.
void ZUN_SmokeAffector::Configure(uint32_t first, uint32_t end, const AffectorParams& params, CWorld* cameraOwner)
{
    m_uiFirst = first;
    m_uiEnd = end;
    m_params = params;
    m_pCameraOwner = cameraOwner;
}

// The blend is not clamped, so callers keep t within 0 to 1. From 0.2 to 1.0 at t = 0.25 gives
// 0.4.
void ZUN_SmokeAffector::ColourAt(const AffectorParams& p, float t, SParticleVec4& colour)
{
    colour.x = p.colourStart[0] + (p.colourEnd[0] - p.colourStart[0]) * t;
    colour.y = p.colourStart[1] + (p.colourEnd[1] - p.colourStart[1]) * t;
    colour.z = p.colourStart[2] + (p.colourEnd[2] - p.colourStart[2]) * t;
    colour.w = p.colourStart[3] + (p.colourEnd[3] - p.colourStart[3]) * t;
}

void ZUN_SmokeAffector::Grow(const AffectorParams& p, SParticleVec4& scaleRotation, float dt)
{
    scaleRotation.x += p.sizeRate[0] * dt;
    scaleRotation.y += p.sizeRate[1] * dt;
    scaleRotation.z += scaleRotation.w * dt;
}

void ZUN_SmokeAffector::Update(CParticleUpdateArray& particles, float dt, float /*unused*/)
{
    const AffectorParams& p = m_params;
    const float limit = p.ageLimit;
    const uint32_t end = EndIn(particles);
    for (uint32_t i = m_uiFirst; i < end; ++i) {
        const float a = particles.age[i];
        SParticleVec4& sr = particles.scaleRotation[i];
        if (a < 0.0f || a >= limit) {
            Kill(sr);
            continue;
        }
        if (!IsAlive(sr)) continue;
        const float aged = a + dt;
        // Capping the age at the limit lets the next call's test kill the particle.
        particles.age[i] = aged < limit ? aged : limit;
        SParticleVec4& pos = particles.position[i];
        SParticleVec4& vel = particles.velocity[i];
        pos.x += vel.x * dt;
        pos.y += vel.y * dt;
        pos.z += vel.z * dt;
        // Uses the age before this step, so t stays below 1; a zero limit never gets here, as the
        // kill test catches it.
        const float t = a / limit;
        pos.w = t;
        vel.x = (vel.x + p.acceleration[0] * dt) * 0.99f;
        vel.y = (vel.y + p.acceleration[1] * dt) * 0.99f;
        vel.z = (vel.z + p.acceleration[2] * dt) * 0.99f;
        vel.w = (vel.w + p.acceleration[3] * dt) * 0.99f;
        ColourAt(p, t, particles.colour[i]);
        Grow(p, sr, dt);
    }
}

} // namespace ZUN
