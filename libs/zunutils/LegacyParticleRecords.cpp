// The particle records' members as the configuration files name them.
#include "libs/zunutils/LegacyParticleRecords.h"

// Each line ties the text a configuration file uses to the member that receives it, so the quoted
// side is file format and the pointer side is only C++. Renaming a member in the header leaves
// existing files readable as long as the text stays. A member added to the struct but not listed
// here is unknown to the metadata and keeps its initialiser from the header.
ZUN_METADATA_DEFINE(ZUN_SLegacyPSystem, "ZUN_SLegacyPSystem")
{
    c.Member("m_fControlPoint", &ZUN_SLegacyPSystem::m_fControlPoint);
    c.Member("m_vFirstEmitterOffset", &ZUN_SLegacyPSystem::m_vFirstEmitterOffset);
    c.Member("m_vSecondEmitterOffset", &ZUN_SLegacyPSystem::m_vSecondEmitterOffset);
    // The three names are arrays of 32 chars, which leaves room for 31 characters and a
    // terminator. The length is part of the pointer's type, so changing it in the header changes
    // what is registered here.
    c.Member("m_szFirstDummyObjectName", &ZUN_SLegacyPSystem::m_szFirstDummyObjectName);
    c.Member("m_szSecondDummyObjectName", &ZUN_SLegacyPSystem::m_szSecondDummyObjectName);
    c.Member("m_szSystemName", &ZUN_SLegacyPSystem::m_szSystemName);
    c.Member("m_uiMaxParticles", &ZUN_SLegacyPSystem::m_uiMaxParticles);
    c.Member("m_bWorldSpaceSystem", &ZUN_SLegacyPSystem::m_bWorldSpaceSystem);
    c.Member("m_fEmissionRate", &ZUN_SLegacyPSystem::m_fEmissionRate);
    c.Member("m_fEmissionRateBias", &ZUN_SLegacyPSystem::m_fEmissionRateBias);
    c.Member("m_vDirection", &ZUN_SLegacyPSystem::m_vDirection);
    c.Member("m_vDirectionBias", &ZUN_SLegacyPSystem::m_vDirectionBias);
    c.Member("m_bDirectionBiasCentered", &ZUN_SLegacyPSystem::m_bDirectionBiasCentered);
    c.Member("m_fVelocity", &ZUN_SLegacyPSystem::m_fVelocity);
    c.Member("m_fVelocityBias", &ZUN_SLegacyPSystem::m_fVelocityBias);
    c.Member("m_bVelocityBiasCentered", &ZUN_SLegacyPSystem::m_bVelocityBiasCentered);
    c.Member("m_fInheritVelocity", &ZUN_SLegacyPSystem::m_fInheritVelocity);
    c.Member("m_fInheritPosition", &ZUN_SLegacyPSystem::m_fInheritPosition);
    c.Member("m_fGravity", &ZUN_SLegacyPSystem::m_fGravity);
    c.Member("m_vPositionBias", &ZUN_SLegacyPSystem::m_vPositionBias);
    c.Member("m_bPositionBiasCentered", &ZUN_SLegacyPSystem::m_bPositionBiasCentered);
    c.Member("m_fParticleSoftness", &ZUN_SLegacyPSystem::m_fParticleSoftness);
    c.Member("m_bLinear", &ZUN_SLegacyPSystem::m_bLinear);
    c.Member("m_vParticleUvSize", &ZUN_SLegacyPSystem::m_vParticleUvSize);
    // The spelling is the key itself; altering the quoted text would stop it matching files that
    // use it.
    c.Member("m_vTurbolence", &ZUN_SLegacyPSystem::m_vTurbolence);
    c.Member("m_fFrameRate", &ZUN_SLegacyPSystem::m_fFrameRate);
}

// The same scheme for the look of a particle. Both records have an m_fControlPoint, and each table
// points at its own struct's member, so the class before the :: must match the table when lines
// are copied between them.
ZUN_METADATA_DEFINE(ZUN_SLegacyPType, "ZUN_SLegacyPType")
{
    c.Member("m_fControlPoint", &ZUN_SLegacyPType::m_fControlPoint);
    c.Member("m_szPTypeName", &ZUN_SLegacyPType::m_szPTypeName);
    c.Member("m_szTextureName", &ZUN_SLegacyPType::m_szTextureName);
    c.Member("m_vSizeStart", &ZUN_SLegacyPType::m_vSizeStart);
    c.Member("m_vSizeStartBias", &ZUN_SLegacyPType::m_vSizeStartBias);
    c.Member("m_vSizeEnd", &ZUN_SLegacyPType::m_vSizeEnd);
    c.Member("m_vSizeEndBias", &ZUN_SLegacyPType::m_vSizeEndBias);
    c.Member("m_cColorStart", &ZUN_SLegacyPType::m_cColorStart);
    c.Member("m_cColorEnd", &ZUN_SLegacyPType::m_cColorEnd);
    c.Member("m_fAgeLimit", &ZUN_SLegacyPType::m_fAgeLimit);
    c.Member("m_fRotationSpeedDeg", &ZUN_SLegacyPType::m_fRotationSpeedDeg);
    c.Member("m_fRotationSpeedDegBias", &ZUN_SLegacyPType::m_fRotationSpeedDegBias);
    c.Member("m_fRotationStartDeg", &ZUN_SLegacyPType::m_fRotationStartDeg);
    c.Member("m_fRotationStartDegBias", &ZUN_SLegacyPType::m_fRotationStartDegBias);
    c.Member("m_bBlur", &ZUN_SLegacyPType::m_bBlur);
    c.Member("m_fBlurSize", &ZUN_SLegacyPType::m_fBlurSize);
    c.Member("m_fBlurDensity", &ZUN_SLegacyPType::m_fBlurDensity);
    // Both blend factors are registered as plain unsigned numbers with 0 as their default; no
    // range is checked at this point.
    c.Member("m_uiSrcBlend", &ZUN_SLegacyPType::m_uiSrcBlend);
    c.Member("m_uiDstBlend", &ZUN_SLegacyPType::m_uiDstBlend);
}
