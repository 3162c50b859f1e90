// The particle records of the particle configuration files: how a system emits and how
// one particle looks over its life, each keyed by a control value and blended between two
// keys; the affectors' parameter block and the engine emission parameters made from them.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"
#include "platform/render/PointEmitter.h"

// How a particle system emits (members in the order of the configuration files).
struct ZUN_SLegacyPSystem {
    float m_fControlPoint = 0.0f;
    ZUN::GVector3 m_vFirstEmitterOffset;
    ZUN::GVector3 m_vSecondEmitterOffset;
    char m_szFirstDummyObjectName[32] = {};
    char m_szSecondDummyObjectName[32] = {};
    char m_szSystemName[32] = {};
    uint32_t m_uiMaxParticles = 0; // capacity of each emitter
    bool m_bWorldSpaceSystem = false;
    float m_fEmissionRate = 0.0f; // particles a second
    float m_fEmissionRateBias = 0.0f;
    ZUN::GVector3 m_vDirection;
    ZUN::GVector3 m_vDirectionBias;
    bool m_bDirectionBiasCentered = false;
    float m_fVelocity = 0.0f;
    float m_fVelocityBias = 0.0f;
    bool m_bVelocityBiasCentered = false;
    float m_fInheritVelocity = 0.0f;
    float m_fInheritPosition = 0.0f;
    float m_fGravity = 0.0f;
    ZUN::GVector3 m_vPositionBias;
    bool m_bPositionBiasCentered = false;
    float m_fParticleSoftness = 0.0f;
    bool m_bLinear = false;
    ZUN::GVector2 m_vParticleUvSize;
    ZUN::GVector3 m_vTurbolence;
    float m_fFrameRate = 0.0f;
    ZUN_METADATA_DECLARE(ZUN_SLegacyPSystem);
};

// How one particle looks from birth to its age limit.
struct ZUN_SLegacyPType {
    float m_fControlPoint = 0.0f;
    char m_szPTypeName[32] = {};
    char m_szTextureName[32] = {};
    ZUN::GVector2 m_vSizeStart;
    ZUN::GVector2 m_vSizeStartBias;
    ZUN::GVector2 m_vSizeEnd;
    ZUN::GVector2 m_vSizeEndBias;
    ZUN::GColor m_cColorStart;
    ZUN::GColor m_cColorEnd;
    float m_fAgeLimit = 0.0f; // seconds
    float m_fRotationSpeedDeg = 0.0f;
    float m_fRotationSpeedDegBias = 0.0f;
    float m_fRotationStartDeg = 0.0f;
    float m_fRotationStartDegBias = 0.0f;
    bool m_bBlur = false;
    float m_fBlurSize = 0.0f;
    float m_fBlurDensity = 0.0f;
    uint32_t m_uiSrcBlend = 0;
    uint32_t m_uiDstBlend = 0;
    ZUN_METADATA_DECLARE(ZUN_SLegacyPType);
};

// What every affector works with, filled from a type and a system record.
struct AffectorParams {
    float colourStart[4] = {}; // r, g, b, a in 0..1
    float colourEnd[4] = {};
    float sizeRate[4] = {}; // x, y per second; the last two stay 0
    float acceleration[4] = {};
    float ageLimit = 0.0f;
    float direction[3] = {};
    float directionBiasX = 0.0f, directionBiasZ = 0.0f;
    float velocity = 0.0f, velocityBias = 0.0f;
    float gravity = 0.0f;
    float turbulenceX = 0.0f, turbulenceZ = 0.0f;
};

// An ARGB colour as r, g, b, a floats in 0..1.
void ColourToFloats(uint32_t argb, float out[4]);

// Blends of two records at t (0 gives a, 1 gives b) into `out`: numbers and vectors
// linearly, the particle count rounded, colour bytes truncated; names, flags, blend codes
// and the other members of `out` stay as they are.
void LerpLegacyPSystem(ZUN_SLegacyPSystem& out, float t, const ZUN_SLegacyPSystem& a, const ZUN_SLegacyPSystem& b);
void LerpLegacyPType(ZUN_SLegacyPType& out, float t, const ZUN_SLegacyPType& a, const ZUN_SLegacyPType& b);

// The whole record at t: a's names and flags, the blended values and control value.
ZUN_SLegacyPType InterpolateParticleType(const ZUN_SLegacyPType& a, const ZUN_SLegacyPType& b, float t);
ZUN_SLegacyPSystem InterpolateParticleSystem(const ZUN_SLegacyPSystem& a, const ZUN_SLegacyPSystem& b, float t);

void FillAffectorParams(AffectorParams& out, const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system);
void FillEmissionParams(ZUN::SPointEmissionParams& out, const ZUN_SLegacyPType& type,
                        const ZUN_SLegacyPSystem& system);
// The emission parameters with the rate, direction and space the vehicles' emitters read.
ZUN::SPointEmissionParams MakeEmissionParams(const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system);

// The blended records of one emitter: a type record followed by its system record.
struct ParticleRecordPair {
    ZUN_SLegacyPType type;
    ZUN_SLegacyPSystem system;
};
// Period 1 / rate (a rate of 0 gives an infinite period: no emission), rate bias and the
// emission parameters of the pair.
void SetEmitterParams(ZUN::CPointEmitter* emitter, const ParticleRecordPair& pair);
