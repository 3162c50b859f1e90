// Splashes that follow the vehicle and fade near the camera.
#include "libs/gamelib/graphics/WaterParticleAffector.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/World.h"

namespace ZUN {

// Turns the camera's angles into the factor Update multiplies the squared distance by. When the
// field of view in degrees equals h, half is 45 degrees, its tangent 1, q 0.9 and k 0.81; a
// narrower view gives a smaller k, so the fade reaches further out.
void ZUN_WaterParticleAffector::CameraTerms(float& k, GVector3& position) const
{
    k = 1.0f;
    position = GVector3{};
    const CCamera* camera = m_pCameraOwner ? m_pCameraOwner->GetCurrentCamera() : nullptr;
    if (!camera) return;
    const float h = 2.0f * std::atan(camera->GetAspect() * 0.52515566f) * 57.295776f;
    const float v = camera->GetFov() * 57.295776f;
    // Keeps the division below from a zero or NaN angle; the defaults set at the top then stand.
    if (!(h > 0.0f)) return;
    const float half = v * 90.0f / h * 0.017453292f * 0.5f;
    const float q = 0.9f * std::tan(half);
    k = q * q;
    position = camera->GetWorldPosition();
}

void ZUN_WaterParticleAffector::Update(CParticleUpdateArray& particles, float dt, float /*unused*/)
{
    float k = 1.0f;
    GVector3 eye;
    CameraTerms(k, eye);
    const AffectorParams& p = m_params;
    const uint32_t end = EndIn(particles);
    for (uint32_t i = m_uiFirst; i < end; ++i) {
        // Bindings count from this affector's first particle, while the particle arrays are
        // indexed from their own start.
        const uint32_t j = i - m_uiFirst;
        SParticleVec4& sr = particles.scaleRotation[i];
        const float a = particles.age[i];
        // An age of zero or less marks a newly emitted particle. It is bound before the lookup
        // below, which would otherwise give what the slot held for its previous particle.
        if (IsAlive(sr) && a <= 0.0f) BindParticle(particles.emitter[i], j, true);
        const EmitterFrameEntry* e = GetBinding(j);
        if (!e) continue;
        const float limit = e->params.ageLimit;
        if (a < 0.0f || a >= limit) {
            Kill(sr);
            continue;
        }
        if (!IsAlive(sr)) continue;
        const float aged = a + dt < p.ageLimit ? a + dt : p.ageLimit;
        particles.age[i] = aged;
        // A particle that reaches its limit in this step keeps its last position and colour, and
        // the next Update kills it. With a limit of 1, an age of 0.98 and a step of 0.05 it stops
        // here at 1.03.
        if (!(limit > aged)) continue;
        SParticleVec4& pos = particles.position[i];
        SParticleVec4& vel = particles.velocity[i];
        const GMatrix& prev = e->previous;
        // Taking off the translation and multiplying by the rows undoes the previous matrix; this
        // holds only while its rows are perpendicular unit vectors.
        const float dx = pos.x - prev.m[3][0], dy = pos.y - prev.m[3][1], dz = pos.z - prev.m[3][2];
        float lp[3], lv[3];
        for (int r = 0; r < 3; ++r) {
            lp[r] = prev.m[r][0] * dx + prev.m[r][1] * dy + prev.m[r][2] * dz;
            lv[r] = prev.m[r][0] * vel.x + prev.m[r][1] * vel.y + prev.m[r][2] * vel.z;
        }
        for (int r = 0; r < 3; ++r) {
            // The position moves by the velocity from before this step's acceleration, so swapping
            // the two lines would change the path.
            lp[r] += lv[r] * dt;
            lv[r] += p.acceleration[r] * dt;
        }
        const GMatrix& cur = e->current;
        float wv[3], wp[3];
        Rotate(cur, lv[0], lv[1], lv[2], wv);
        Rotate(cur, lp[0], lp[1], lp[2], wp);
        vel.x = wv[0];
        vel.y = wv[1];
        vel.z = wv[2];
        pos.x = wp[0] + cur.m[3][0];
        pos.y = wp[1] + cur.m[3][1];
        pos.z = wp[2] + cur.m[3][2];
        // Uses the age before this step, so t stays from 0 up to but not including 1.
        const float t = a / limit;
        pos.w = t;
        SParticleVec4& c = particles.colour[i];
        ColourAt(p, t, c);
        if (const CPointEmitter* emitter = particles.emitter[i]) {
            float ec[4];
            ColourToFloats(emitter->GetColour(), ec);
            c.x *= ec[0];
            c.y *= ec[1];
            c.z *= ec[2];
            c.w *= ec[3];
        }
        const float ex = eye.x - pos.x, ey = eye.y - pos.y, ez = eye.z - pos.z;
        float q = k * (ex * ex + ey * ey + ez * ez);
        // Opacity runs from 0 at q = 1 to full at q = 4. With k = 1 a splash is invisible within
        // distance 1 of the eye and untouched from distance 2.
        q = q < 1.0f ? 1.0f : (q > 4.0f ? 4.0f : q);
        c.w *= (q - 1.0f) / 3.0f;
        Grow(p, sr, dt);
    }
    // Done after the loop because particles can share an entry: advancing it earlier would rob the
    // later ones of the emitter's movement.
    for (auto& [emitter, entry] : m_frames) entry.previous = entry.current;
}

} // namespace ZUN
