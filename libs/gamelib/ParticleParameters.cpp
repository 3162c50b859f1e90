// Blending particle records between two keys and turning them into the engine's emission
// parameters and the affectors' parameter block.
#include "libs/gamelib/ParticleParameters.h"

#include <cstring>

namespace {
// Nothing clamps t, so a value outside 0..1 runs past the two ends. Lerp(2, 6, 0.25) is 2 + 4 *
// 0.25 = 3.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
ZUN::GVector3 Lerp3(const ZUN::GVector3& a, const ZUN::GVector3& b, float t)
{
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
ZUN::GVector2 Lerp2(const ZUN::GVector2& a, const ZUN::GVector2& b, float t)
{
    ZUN::GVector2 v;
    v.x = Lerp(a.x, b.x, t);
    v.y = Lerp(a.y, b.y, t);
    return v;
}
// The blend works on the packed 32-bit form, byte by byte. Which byte is which channel does not
// matter here, since each result goes back to the shift it came from.
ZUN::GColor LerpColour(ZUN::GColor ca, ZUN::GColor cb, float t)
{
    const uint32_t a = ca.ToARGB(), b = cb.ToARGB();
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // These two floats hide the colour parameters of the same names inside the loop; they hold
        // one channel of each key.
        const float ca = float((a >> shift) & 255u), cb = float((b >> shift) & 255u);
        // The conversion drops the fraction: 10 and 13 at t 0.5 give 11.5, stored as 11. The mask
        // keeps a channel from spilling into its neighbours. t has to lie in 0..1, as a negative
        // float has no defined conversion to an unsigned integer.
        colour |= (uint32_t(Lerp(ca, cb, t)) & 255u) << shift;
    }
    return ZUN::GColor::FromARGB(colour);
}
// Pi / 180, so 90 degrees become about 1.5708.
constexpr float kDegToRad = 0.017453292f;
} // namespace

// The output order differs from the packed one, where alpha comes first: 0x80FF0000 gives 1, 0, 0
// and about 0.502.
void ColourToFloats(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 255u) / 255.0f;
    out[1] = float((argb >> 8) & 255u) / 255.0f;
    out[2] = float(argb & 255u) / 255.0f;
    // Alpha needs no mask, since shifting a 32-bit value right by 24 leaves just its top eight
    // bits.
    out[3] = float(argb >> 24) / 255.0f;
}

// Each member is computed from the same member of a and b alone, so `out` may be one of the two
// inputs. The control point is not blended here; InterpolateParticleSystem does that itself.
void LerpLegacyPSystem(ZUN_SLegacyPSystem& out, float t, const ZUN_SLegacyPSystem& a, const ZUN_SLegacyPSystem& b)
{
    out.m_fEmissionRate = Lerp(a.m_fEmissionRate, b.m_fEmissionRate, t);
    out.m_fEmissionRateBias = Lerp(a.m_fEmissionRateBias, b.m_fEmissionRateBias, t);
    out.m_fVelocity = Lerp(a.m_fVelocity, b.m_fVelocity, t);
    out.m_fVelocityBias = Lerp(a.m_fVelocityBias, b.m_fVelocityBias, t);
    out.m_fInheritVelocity = Lerp(a.m_fInheritVelocity, b.m_fInheritVelocity, t);
    out.m_fGravity = Lerp(a.m_fGravity, b.m_fGravity, t);
    out.m_fParticleSoftness = Lerp(a.m_fParticleSoftness, b.m_fParticleSoftness, t);
    // The added half turns the truncation of the next line into rounding: 10 and 13 at t 0.5 give
    // 11.5 + 0.5 = 12.
    const float count = Lerp(float(a.m_uiMaxParticles), float(b.m_uiMaxParticles), t) + 0.5f;
    // With t outside 0..1 the count can fall below 0. It then becomes 0, because converting a
    // negative float to an unsigned integer is undefined.
    out.m_uiMaxParticles = count > 0.0f ? uint32_t(count) : 0u;
    out.m_vDirection = Lerp3(a.m_vDirection, b.m_vDirection, t);
    out.m_vDirectionBias = Lerp3(a.m_vDirectionBias, b.m_vDirectionBias, t);
    out.m_vFirstEmitterOffset = Lerp3(a.m_vFirstEmitterOffset, b.m_vFirstEmitterOffset, t);
    out.m_vSecondEmitterOffset = Lerp3(a.m_vSecondEmitterOffset, b.m_vSecondEmitterOffset, t);
    out.m_vPositionBias = Lerp3(a.m_vPositionBias, b.m_vPositionBias, t);
}

// As with the system record, `out` may be a or b, and the control point is left to the caller.
// Colours go through LerpColour because a packed value cannot be blended as one number.
void LerpLegacyPType(ZUN_SLegacyPType& out, float t, const ZUN_SLegacyPType& a, const ZUN_SLegacyPType& b)
{
    out.m_vSizeStart = Lerp2(a.m_vSizeStart, b.m_vSizeStart, t);
    out.m_vSizeStartBias = Lerp2(a.m_vSizeStartBias, b.m_vSizeStartBias, t);
    out.m_vSizeEnd = Lerp2(a.m_vSizeEnd, b.m_vSizeEnd, t);
    out.m_vSizeEndBias = Lerp2(a.m_vSizeEndBias, b.m_vSizeEndBias, t);
    out.m_cColorStart = LerpColour(a.m_cColorStart, b.m_cColorStart, t);
    out.m_cColorEnd = LerpColour(a.m_cColorEnd, b.m_cColorEnd, t);
    out.m_fAgeLimit = Lerp(a.m_fAgeLimit, b.m_fAgeLimit, t);
    out.m_fRotationSpeedDeg = Lerp(a.m_fRotationSpeedDeg, b.m_fRotationSpeedDeg, t);
    out.m_fRotationSpeedDegBias = Lerp(a.m_fRotationSpeedDegBias, b.m_fRotationSpeedDegBias, t);
    out.m_fRotationStartDeg = Lerp(a.m_fRotationStartDeg, b.m_fRotationStartDeg, t);
    out.m_fRotationStartDegBias = Lerp(a.m_fRotationStartDegBias, b.m_fRotationStartDegBias, t);
    out.m_fBlurSize = Lerp(a.m_fBlurSize, b.m_fBlurSize, t);
    out.m_fBlurDensity = Lerp(a.m_fBlurDensity, b.m_fBlurDensity, t);
}

ZUN_SLegacyPType InterpolateParticleType(const ZUN_SLegacyPType& a, const ZUN_SLegacyPType& b, float t)
{
    // The copy supplies whatever the blend below does not write. A member newly added to the
    // record therefore comes from a until LerpLegacyPType handles it.
    ZUN_SLegacyPType out = a;
    LerpLegacyPType(out, t, a, b);
    // Keys at 0.2 and 0.6 blended at t 0.5 give a record that stands at 0.4 itself.
    out.m_fControlPoint = Lerp(a.m_fControlPoint, b.m_fControlPoint, t);
    return out;
}

ZUN_SLegacyPSystem InterpolateParticleSystem(const ZUN_SLegacyPSystem& a, const ZUN_SLegacyPSystem& b, float t)
{
    // Starts from a for the same reason as the type record above.
    ZUN_SLegacyPSystem out = a;
    LerpLegacyPSystem(out, t, a, b);
    out.m_fControlPoint = Lerp(a.m_fControlPoint, b.m_fControlPoint, t);
    return out;
}

// Every member of the block is written, so one block can be refilled for another record without
// clearing it first.
void FillAffectorParams(AffectorParams& out, const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system)
{
    ColourToFloats(type.m_cColorStart.ToARGB(), out.colourStart);
    ColourToFloats(type.m_cColorEnd.ToARGB(), out.colourEnd);
    // A zero age limit gives infinite rates; such particles die at once, the rates unused.
    out.sizeRate[0] = (type.m_vSizeEnd.x - type.m_vSizeStart.x) / type.m_fAgeLimit;
    // A height going from 1 to 3 over an age limit of 4 grows by 0.5 per second; a shrinking one
    // gives a negative rate.
    out.sizeRate[1] = (type.m_vSizeEnd.y - type.m_vSizeStart.y) / type.m_fAgeLimit;
    out.sizeRate[2] = out.sizeRate[3] = 0.0f;
    out.acceleration[0] = 0.0f;
    // Gravity acts along y alone and keeps the sign it has in the record. The same number is
    // stored again as `gravity` below.
    out.acceleration[1] = system.m_fGravity;
    out.acceleration[2] = out.acceleration[3] = 0.0f;
    out.ageLimit = type.m_fAgeLimit;
    out.direction[0] = system.m_vDirection.x;
    out.direction[1] = system.m_vDirection.y;
    out.direction[2] = system.m_vDirection.z;
    out.directionBiasX = system.m_vDirectionBias.x;
    out.directionBiasZ = system.m_vDirectionBias.z;
    out.velocity = system.m_fVelocity;
    out.velocityBias = system.m_fVelocityBias;
    out.gravity = system.m_fGravity;
    out.turbulenceX = system.m_vTurbolence.x;
    out.turbulenceZ = system.m_vTurbolence.z;
}

// Shared by MakeEmissionParams and SetEmitterParams. It leaves emissionRate and worldSpace
// untouched: the first caller adds them, the second hands the rate to the emitter as an interval.
void FillEmissionParams(ZUN::SPointEmissionParams& out, const ZUN_SLegacyPType& type,
                        const ZUN_SLegacyPSystem& system)
{
    out.colourStart = type.m_cColorStart.ToARGB();
    out.sizeStartX = type.m_vSizeStart.x;
    out.sizeStartY = type.m_vSizeStart.y;
    out.sizeStartBiasX = type.m_vSizeStartBias.x;
    out.sizeStartBiasY = type.m_vSizeStartBias.y;
    // The records hold start angles and their spread in degrees, while the emission parameters
    // take them multiplied into radians.
    out.rotationStart = type.m_fRotationStartDeg * kDegToRad;
    out.rotationStartBias = type.m_fRotationStartDegBias * kDegToRad;
    out.rotationSpeed = type.m_fRotationSpeedDeg;
    out.rotationSpeedBias = type.m_fRotationSpeedDegBias;
    out.velocity = system.m_fVelocity;
    out.velocityBias = system.m_fVelocityBias;
    out.velocityBiasCentred = system.m_bVelocityBiasCentered;
    out.inheritVelocity = system.m_fInheritVelocity;
    out.inheritPosition = system.m_fInheritPosition;
    out.direction = system.m_vDirection;
    out.directionBias = system.m_vDirectionBias;
    out.directionBiasCentred = system.m_bDirectionBiasCentered;
    out.positionBias = system.m_vPositionBias;
    out.positionBiasCentred = system.m_bPositionBiasCentered;
    out.linear = system.m_bLinear;
}

ZUN::SPointEmissionParams MakeEmissionParams(const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system)
{
    ZUN::SPointEmissionParams params;
    FillEmissionParams(params, type, system);
    params.emissionRate = system.m_fEmissionRate;
    params.worldSpace = system.m_bWorldSpaceSystem;
    return params;
}

void SetEmitterParams(ZUN::CPointEmitter* emitter, const ParticleRecordPair& pair)
{
    if (!emitter) return;
    // A rate of 20 becomes an interval of 0.05.
    emitter->SetEmissionInterval(1.0f / pair.system.m_fEmissionRate);
    emitter->SetRateBias(pair.system.m_fEmissionRateBias);
    ZUN::SPointEmissionParams params;
    FillEmissionParams(params, pair.type, pair.system);
    emitter->SetEmissionParams(params);
}
