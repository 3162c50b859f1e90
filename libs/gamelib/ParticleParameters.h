// The particle records of the configuration files blended between two keys; the affectors'
// parameter block and the engine emission parameters made from them.
#pragma once
#include <cstdint>

#include "libs/zunutils/LegacyParticleRecords.h"
#include "platform/engine/Math.h"
#include "platform/render/PointEmitter.h"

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
