// The two records of the particle configuration files: how a particle system emits and how
// one of its particles looks over its life, each keyed by a control value. The resource
// builders read them from their files and the race's emitters blend them.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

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
