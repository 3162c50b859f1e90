// Interpolating particle parameter records between two keys.
#include "libs/gamelib/ParticleParameters.h"

#include <cstring>

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}

ZUN_SLegacyPType InterpolateParticleType(const ZUN_SLegacyPType& a, const ZUN_SLegacyPType& b, float t)
{
    ZUN_SLegacyPType out = a;
    out.m_fControlPoint = Lerp(a.m_fControlPoint, b.m_fControlPoint, t);
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a.m_cColorStart >> shift) & 255u), cb = float((b.m_cColorStart >> shift) & 255u);
        colour |= uint32_t(Lerp(ca, cb, t)) << shift;
    }
    out.m_cColorStart = colour;
    out.m_fSizeStart = Lerp(a.m_fSizeStart, b.m_fSizeStart, t);
    out.m_fLife = Lerp(a.m_fLife, b.m_fLife, t);
    return out;
}

ZUN_SLegacyPSystem InterpolateParticleSystem(const ZUN_SLegacyPSystem& a, const ZUN_SLegacyPSystem& b, float t)
{
    ZUN_SLegacyPSystem out = a;
    out.m_fControlPoint = Lerp(a.m_fControlPoint, b.m_fControlPoint, t);
    out.m_fEmissionRate = Lerp(a.m_fEmissionRate, b.m_fEmissionRate, t);
    out.m_vDirection = a.m_vDirection + (b.m_vDirection - a.m_vDirection) * t;
    out.m_fSpeed = Lerp(a.m_fSpeed, b.m_fSpeed, t);
    out.m_vFirstEmitterOffset = a.m_vFirstEmitterOffset + (b.m_vFirstEmitterOffset - a.m_vFirstEmitterOffset) * t;
    return out;
}

ZUN::SPointEmissionParams MakeEmissionParams(const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system)
{
    ZUN::SPointEmissionParams params;
    params.emissionRate = system.m_fEmissionRate;
    params.direction = system.m_vDirection;
    params.colourStart = type.m_cColorStart;
    params.worldSpace = system.m_bWorldSpaceSystem;
    return params;
}
