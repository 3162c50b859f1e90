// The environment of one world, read from its environment file: the world camera's range
// and field of view, the frame-rate recovery options and the shadow settings. The other
// groups of the file join with the code that applies them.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class SceneEnvSettings {
public:
    struct SCamera {
        // All zero when made on its own; the settings record gives its defaults.
        float fNearPlane = 0.0f;
        float fFarPlane = 0.0f;
        // 0 stands for 60 degrees.
        float fVerticalFOVDeg = 0.0f;
        ZUN_METADATA_DECLARE(SCamera);
    };

    struct SFramerateRecovery {
        bool Enabled = false;
        bool EnvLowRateEnabled = false;
        bool LODSwitchEnabled = false;
        float LODReductionFactor = 0.5f;
        int32_t PVSMinThreshold = 0;
        int32_t PVSMaxThreshold = 40;
        ZUN_METADATA_DECLARE(SFramerateRecovery);
    };

    // How the shadow sections build and apply the cascaded shadow map; the intensities run
    // from 0 to 255. The three cockpit values are read by the race for the cockpit view.
    struct SShadowParams {
        float m_fConstDepthBias = 0.07f;
        float m_fScaleDepthBias = 0.1f;
        int32_t m_uiAlphaThreshold = 128;
        float m_fPushValue = 0.8f;
        float m_dynamicShadowFadingParams[2] = {120.0f, 30.0f};
        float m_fViewCameraTranslationOnZAxis = 0.0f;
        // The caster box around the focus: above and below it, and its half side.
        float m_fOOBBTop = 30.0f;
        float m_fOOBBBottom = -5.0f;
        float m_fOOBBSide = 5000.0f;
        float m_fNearPlaneDist = 0.0f;
        float m_fFarPlaneDist = 250.0f;
        float m_fAdjustedNearPlaneDist = 0.0f;
        float m_fAdjustedFarPlaneDist = 250.0f;
        float m_fAdjustFactor = 1.0f;
        bool UseFOVDependentResolutionAdjustFactor = false;
        // Four pairs: field of view, then its resolution factor.
        float FOVDependentResolutionAdjustFactors[8] = {30.0f, 0.8f, 38.0f, 0.8f, 45.0f, 0.5f, 80.0f, 0.3f};
        float NormalizedViewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        int32_t m_cascadeNumSplits = 3;
        float CascadeViewFarDistances[4] = {8.0f, 45.0f, 150.0f, 700.0f};
        // x, y, width, height of each cascade's part of the map.
        float CascadeViewports[16] = {0.0f, 0.0f, 1.0f / 3.0f, 1.0f, 1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 1.0f,
                                      2.0f / 3.0f, 0.0f, 1.0f / 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        int32_t CascadeNumOfScaleQuantizationSteps[4] = {1, 10, 30, 60};
        float CascadeSplitBoundariesQuantizationStep[4] = {0.5f, 1.0f, 5.0f, 10.0f};
        float CascadeDepthBiases[4] = {0.07f, 0.2f, 0.4f, 0.6f};
        float CascadeScaleDepthBiases[4] = {0.1f, 0.15f, 0.2f, 0.25f};
        float CascadeCasterRadiusThreshold[4] = {-1.0f, -1.0f, 1.5f, 3.0f};
        uint8_t CascadeAlphaThresholds[4] = {128, 160, 190, 220};
        int32_t ParticlesShadowColorIntensity = 128;
        int32_t ShadowColorIntensity = 128;
        float ShadowExpBias = 0.0f;
        float ShadowExpStrength = 350.0f;
        ZUN::GVector2 m_v2ShadowFade{0.996f, 1.0f};
        float m_cockpitShadowNearDist = 0.2f;
        float m_cockpitShadowFarDist = 5.0f;
        float m_cockpitShadowViewCameraTranslationOnZAxis = -0.5f;
        float m_fStartDepthBias = 200.0f;
        float m_fEndDepthBias = 2.0f;
        ZUN_METADATA_DECLARE(SShadowParams);
    };

    // A record with its defaults, from the same allocator the file loader uses.
    static SceneEnvSettings* Create() { return static_cast<SceneEnvSettings*>(GetMetaClass()->GetInstancer()->Create()); }

    SCamera m_sCamera{1.0f, 1000.0f, 60.0f};
    SFramerateRecovery FramerateRecovery;
    SShadowParams m_sShadowSettings;
    ZUN_METADATA_DECLARE(SceneEnvSettings);
};

} // namespace RenderLib
