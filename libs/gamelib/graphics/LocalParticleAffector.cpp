// Particles moving in their emitter's frame.
#include "libs/gamelib/graphics/LocalParticleAffector.h"

namespace ZUN {

void ZUN_LocalParticleAffector::Configure(uint32_t first, uint32_t end, const AffectorParams& params,
                                          CWorld* cameraOwner)
{
    ZUN_SmokeAffector::Configure(first, end, params, cameraOwner);
    // Bindings are indexed relative to first: a range of 100 to 160 gives 60, and particle 130
    // uses number 30. An end at or below first gives none, where the unsigned subtraction would
    // wrap.
    m_bindings.assign(end > first ? end - first : 0u, nullptr);
}

void ZUN_LocalParticleAffector::AddEmitterEntry(CPointEmitter* emitter, const GMatrix& current,
                                                const AffectorParams& params, const GMatrix& previous)
{
    // A known emitter's entry is overwritten in place. Map nodes don't move on insertion, so the
    // pointers kept in m_bindings stay valid as emitters are added.
    EmitterFrameEntry& e = m_frames[emitter];
    e.current = current;
    e.params = params;
    e.previous = previous;
}

EmitterFrameEntry* ZUN_LocalParticleAffector::FindEntry(const CPointEmitter* emitter)
{
    auto it = m_frames.find(emitter);
    return it == m_frames.end() ? nullptr : &it->second;
}

void ZUN_LocalParticleAffector::BindParticle(const CPointEmitter* emitter, uint32_t index, bool reset)
{
    EmitterFrameEntry* entry = FindEntry(emitter);
    if (!entry || index >= m_bindings.size()) return;
    m_bindings[index] = entry;
    if (reset) entry->previous = entry->current;
}

void ZUN_LocalParticleAffector::SetEmitterFrame(const CPointEmitter* emitter, const GMatrix& matrix,
                                                const AffectorParams& params)
{
    // Update ages, accelerates and colours by m_params, so it is set even for an emitter without
    // an entry.
    m_params = params;
    if (EmitterFrameEntry* entry = FindEntry(emitter)) {
        entry->current = matrix;
        entry->params = params;
    }
}

void ZUN_LocalParticleAffector::Rotate(const GMatrix& m, float x, float y, float z, float out[3])
{
    // Row vector times matrix, without the translation row because a velocity is a direction: (1,
    // 0, 0) gives row 0.
    out[0] = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0];
    out[1] = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1];
    out[2] = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2];
}

void ZUN_LocalParticleAffector::Update(CParticleUpdateArray& particles, float dt, float /*unused*/)
{
    // Only living particles are visited.
    if (particles.noneAlive) return;
    const AffectorParams& p = m_params;
    const float limit = p.ageLimit;
    const uint32_t end = EndIn(particles);
    // Each pass touches only its own particle, so the next living one is found past it.
    for (uint32_t i = CParticleSystem::FirstAlive(particles.scaleRotation, m_uiFirst, end); i < end;
         i = CParticleSystem::FirstAlive(particles.scaleRotation, i + 1, end)) {
        SParticleVec4& sr = particles.scaleRotation[i];
        const float a = particles.age[i];
        // Must run before the age advances: an age of zero marks a newborn, whose index may still
        // hold the binding of the particle that used it before.
        if (a <= 0.0f) BindParticle(particles.emitter[i], i - m_uiFirst, true);
        if (a < 0.0f || a >= limit) {
            Kill(sr);
            continue;
        }
        particles.age[i] = a + dt;
        // With a limit of 2 and a step of 0.5, a particle aged 1.6 dies here without being moved.
        if (a + dt >= limit) {
            Kill(sr);
            continue;
        }
        SParticleVec4& pos = particles.position[i];
        SParticleVec4& vel = particles.velocity[i];
        // Only this copy is turned. The stored velocity stays in the emitter's frame, so a turning
        // emitter bends the paths of particles already in flight; an unbound particle uses its
        // velocity as it stands.
        float v[3] = {vel.x, vel.y, vel.z};
        if (const EmitterFrameEntry* e = GetBinding(i - m_uiFirst)) Rotate(e->current, vel.x, vel.y, vel.z, v);
        pos.x += v[0] * dt;
        pos.y += v[1] * dt;
        pos.z += v[2] * dt;
        vel.x += p.acceleration[0] * dt;
        vel.y += p.acceleration[1] * dt;
        vel.z += p.acceleration[2] * dt;
        vel.w += p.acceleration[3] * dt;
        // Uses the age before this step, which the tests above keep from 0 to below limit, so the
        // divisor is positive and t stays under 1.
        const float t = a / limit;
        pos.w = t;
        ColourAt(p, t, particles.colour[i]);
        Grow(p, sr, dt);
    }
}

} // namespace ZUN
