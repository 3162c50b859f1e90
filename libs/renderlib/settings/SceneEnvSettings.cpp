#include "libs/renderlib/settings/SceneEnvSettings.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(SceneEnvSettings::SCamera, "RenderLib::SceneEnvSettings::SCamera")
{
    c.Member("fNearPlane", &SceneEnvSettings::SCamera::fNearPlane);
    c.Member("fFarPlane", &SceneEnvSettings::SCamera::fFarPlane);
    c.Member("fVerticalFOVDeg", &SceneEnvSettings::SCamera::fVerticalFOVDeg);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SFramerateRecovery, "RenderLib::SceneEnvSettings::SFramerateRecovery")
{
    c.Member("Enabled", &SceneEnvSettings::SFramerateRecovery::Enabled);
    c.Member("EnvLowRateEnabled", &SceneEnvSettings::SFramerateRecovery::EnvLowRateEnabled);
    c.Member("LODSwitchEnabled", &SceneEnvSettings::SFramerateRecovery::LODSwitchEnabled);
    c.Member("LODReductionFactor", &SceneEnvSettings::SFramerateRecovery::LODReductionFactor);
    c.Member("PVSMinThreshold", &SceneEnvSettings::SFramerateRecovery::PVSMinThreshold);
    c.Member("PVSMaxThreshold", &SceneEnvSettings::SFramerateRecovery::PVSMaxThreshold);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SShadowParams, "RenderLib::SceneEnvSettings::SShadowParams")
{
    c.Member("m_fConstDepthBias", &SceneEnvSettings::SShadowParams::m_fConstDepthBias);
    c.Member("m_fScaleDepthBias", &SceneEnvSettings::SShadowParams::m_fScaleDepthBias);
    c.Member("m_uiAlphaThreshold", &SceneEnvSettings::SShadowParams::m_uiAlphaThreshold);
    c.Member("m_fPushValue", &SceneEnvSettings::SShadowParams::m_fPushValue);
    c.Member("m_dynamicShadowFadingParams", &SceneEnvSettings::SShadowParams::m_dynamicShadowFadingParams);
    c.Member("m_fViewCameraTranslationOnZAxis", &SceneEnvSettings::SShadowParams::m_fViewCameraTranslationOnZAxis);
    c.Member("m_fOOBBTop", &SceneEnvSettings::SShadowParams::m_fOOBBTop);
    c.Member("m_fOOBBBottom", &SceneEnvSettings::SShadowParams::m_fOOBBBottom);
    c.Member("m_fOOBBSide", &SceneEnvSettings::SShadowParams::m_fOOBBSide);
    c.Member("m_cockpitShadowNearDist", &SceneEnvSettings::SShadowParams::m_cockpitShadowNearDist);
    c.Member("m_cockpitShadowFarDist", &SceneEnvSettings::SShadowParams::m_cockpitShadowFarDist);
    c.Member("m_cockpitShadowViewCameraTranslationOnZAxis", &SceneEnvSettings::SShadowParams::m_cockpitShadowViewCameraTranslationOnZAxis);
    c.Member("m_fNearPlaneDist", &SceneEnvSettings::SShadowParams::m_fNearPlaneDist);
    c.Member("m_fFarPlaneDist", &SceneEnvSettings::SShadowParams::m_fFarPlaneDist);
    c.Member("m_fAdjustedNearPlaneDist", &SceneEnvSettings::SShadowParams::m_fAdjustedNearPlaneDist);
    c.Member("m_fAdjustedFarPlaneDist", &SceneEnvSettings::SShadowParams::m_fAdjustedFarPlaneDist);
    c.Member("m_fAdjustFactor", &SceneEnvSettings::SShadowParams::m_fAdjustFactor);
    c.Member("UseFOVDependentResolutionAdjustFactor", &SceneEnvSettings::SShadowParams::UseFOVDependentResolutionAdjustFactor);
    c.Member("FOVDependentResolutionAdjustFactors", &SceneEnvSettings::SShadowParams::FOVDependentResolutionAdjustFactors);
    c.Member("NormalizedViewport", &SceneEnvSettings::SShadowParams::NormalizedViewport);
    c.Member("m_cascadeNumSplits", &SceneEnvSettings::SShadowParams::m_cascadeNumSplits);
    c.Member("CascadeViewFarDistances", &SceneEnvSettings::SShadowParams::CascadeViewFarDistances);
    c.Member("CascadeViewports", &SceneEnvSettings::SShadowParams::CascadeViewports);
    c.Member("CascadeNumOfScaleQuantizationSteps", &SceneEnvSettings::SShadowParams::CascadeNumOfScaleQuantizationSteps);
    c.Member("CascadeSplitBoundariesQuantizationStep", &SceneEnvSettings::SShadowParams::CascadeSplitBoundariesQuantizationStep);
    c.Member("CascadeDepthBiases", &SceneEnvSettings::SShadowParams::CascadeDepthBiases);
    c.Member("CascadeScaleDepthBiases", &SceneEnvSettings::SShadowParams::CascadeScaleDepthBiases);
    c.Member("CascadeCasterRadiusThreshold", &SceneEnvSettings::SShadowParams::CascadeCasterRadiusThreshold);
    c.Member("CascadeAlphaThresholds", &SceneEnvSettings::SShadowParams::CascadeAlphaThresholds);
    c.Member("ParticlesShadowColorIntensity", &SceneEnvSettings::SShadowParams::ParticlesShadowColorIntensity);
    c.Member("ShadowColorIntensity", &SceneEnvSettings::SShadowParams::ShadowColorIntensity);
    c.Member("ShadowExpBias", &SceneEnvSettings::SShadowParams::ShadowExpBias);
    c.Member("ShadowExpStrength", &SceneEnvSettings::SShadowParams::ShadowExpStrength);
    c.Member("m_v2ShadowFade", &SceneEnvSettings::SShadowParams::m_v2ShadowFade);
    c.Member("m_fStartDepthBias", &SceneEnvSettings::SShadowParams::m_fStartDepthBias);
    c.Member("m_fEndDepthBias", &SceneEnvSettings::SShadowParams::m_fEndDepthBias);
}

ZUN_METADATA_DEFINE(SceneEnvSettings, "RenderLib::SceneEnvSettings")
{
    c.Member("m_sCamera", &SceneEnvSettings::m_sCamera);
    c.Member("FramerateRecovery", &SceneEnvSettings::FramerateRecovery);
    c.Member("m_sShadowSettings", &SceneEnvSettings::m_sShadowSettings);
}

} // namespace RenderLib
