// The device's particles: each drawn set keeps its sprites in the frame's table, read back by
// the events (and the backend) until the next frame.
#include <cmath>

#include "platform/render/RenderDevice.h"

namespace ZUN {

namespace {

// Infinity passes the size tests above zero, so width and height are also tested for being finite;
// NaN fails either test. A sprite with zero alpha is dropped too.
bool Drawable(const SParticleSprite& s)
{
    const auto finite = [](float v) { return std::isfinite(v); };
    return finite(s.position.x) && finite(s.position.y) && finite(s.position.z) && finite(s.rotation) &&
           s.width > 0.0f && s.height > 0.0f && finite(s.width) && finite(s.height) && s.colour[3] > 0.0f &&
           finite(s.colour[0]) && finite(s.colour[1]) && finite(s.colour[2]) && finite(s.colour[3]);
}

} // namespace

const SParticles& RenderEvent::GetParticles() const
{
    static const SParticles kNone;
    // The index is one-based, 0 meaning none, and buffer draws number their own table through the
    // same field, so the kind must match before it is used here.
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kParticles ? m_pOwner->m_particleSets[m_iBufferDraw - 1]
                                                                            : kNone;
}

const SParticleSprite* RenderEvent::GetParticle(uint32_t i) const
{
    const SParticles& set = GetParticles();
    return i < set.count ? &m_pOwner->m_particles[set.first + i] : nullptr;
}

int CRenderDevice::RecordParticles(const SParticleSprite* sprites, uint32_t count)
{
    if (!sprites || count == 0) return 0;
    SParticles set;
    set.view = GetTransform(kTransformView);
    set.projection = GetTransform(kTransformProjection);
    // With 10 sprites already in the table and 2 of 5 new ones rejected, first is 10 and count 3:
    // entries 10 to 12.
    set.first = uint32_t(m_particles.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (!Drawable(sprites[i])) continue;
        SParticleSprite s = sprites[i];
        // Runs after the NaN test, since fmin and fmax would turn a NaN channel into 1.
        for (float& c : s.colour) c = std::fmax(0.0f, std::fmin(1.0f, c));
        m_particles.push_back(s);
    }
    set.count = uint32_t(m_particles.size()) - set.first;
    if (set.count == 0) return 0;
    RenderEvent& e = Record(RenderEventKind::kParticles);
    FillBound(e);
    m_particleSets.push_back(set);
    e.value = set.count;
    e.m_pOwner = this;
    // Taken after the push, so the first set gets 1.
    e.m_iBufferDraw = uint32_t(m_particleSets.size());
    NoteBoundWritten();
    Emit(e);
    return 1;
}

} // namespace ZUN
