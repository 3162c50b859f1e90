// The particle parameter records of the car-effect files: a particle type's and a particle
// system's values at one key (speed, water depth ...), interpolated between two keys.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/PointEmitter.h"

struct ZUN_SLegacyPType {
    float m_fControlPoint = 0.0f;
    uint32_t m_cColorStart = 0xFFFFFFFFu; // ARGB
    float m_fSizeStart = 1.0f;
    float m_fLife = 1.0f;
};

struct ZUN_SLegacyPSystem {
    float m_fControlPoint = 0.0f;
    float m_fEmissionRate = 10.0f; // particles a second
    ZUN::GVector3 m_vDirection{0.0f, 1.0f, 0.0f};
    float m_fSpeed = 1.0f;
    bool m_bWorldSpaceSystem = false;
    ZUN::GVector3 m_vFirstEmitterOffset;
    char m_szFirstDummyObjectName[64] = {};
    char m_szName[64] = {};
};

// The records at `t` (0 gives a, 1 gives b) between two keys: numbers and vectors
// linearly, each colour byte linearly (truncated), flags and names from the lower key.
ZUN_SLegacyPType InterpolateParticleType(const ZUN_SLegacyPType& a, const ZUN_SLegacyPType& b, float t);
ZUN_SLegacyPSystem InterpolateParticleSystem(const ZUN_SLegacyPSystem& a, const ZUN_SLegacyPSystem& b, float t);
// What an emitter starts its particles with under the two records.
ZUN::SPointEmissionParams MakeEmissionParams(const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system);
