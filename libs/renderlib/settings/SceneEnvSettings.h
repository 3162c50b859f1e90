// The environment of one world, read from its environment file: the world camera's range
// and field of view, the sky, the lights and ambient colours, frame-rate recovery, dynamic
// reflection, the shading multipliers of dynamic and static objects, environment-map pacing,
// wind, grass and water, the shadow settings, the lighting of cars, cockpit and dynamic
// objects, and the world's setting list. A file gives only what differs from the defaults; the world normalises a
// record once it is read.
#pragma once
#include <cstdint>
#include <limits>

#include "libs/genericlib/Metadata.h"
#include "libs/renderlib/settings/CockpitLightingParam.h"
#include "libs/renderlib/settings/LightSources.h"
#include "libs/renderlib/settings/LightingParameter.h"
#include "libs/renderlib/settings/VehicleLightingParameter.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class WorldSettingContainer;

class SceneEnvSettings {
public:
    // What a file leaves unset until the record is normalised.
    static constexpr float kUnset = std::numeric_limits<float>::infinity();

    struct SCamera {
        // All zero when made on its own; the settings record gives its defaults.
        float fNearPlane = 0.0f;
        float fFarPlane = 0.0f;
        // 0 stands for 60 degrees.
        float fVerticalFOVDeg = 0.0f;
        ZUN_METADATA_DECLARE(SCamera);
    };

    struct SSky {
        // Clear colour of the environment map's cube faces.
        ZUN::GColor BackgroundColorViewport{0, 0, 0, 0};
        float VerticalOffsetDelta = 0.0f;
        float RotationDelta = 0.0f;
        float fDiffuseMultiplierRed = 0.0f;
        float fDiffuseMultiplierGreen = 0.0f;
        float fDiffuseMultiplierBlue = 0.0f;
        // The unlit end of the interpolation; negative takes the diffuse multiplier.
        float RedMultNoLight = -1.0f;
        float GreenMultNoLight = -1.0f;
        float BlueMultNoLight = -1.0f;
        bool LuminanceInterpolation = false;
        ZUN_METADATA_DECLARE(SSky);
    };

    struct SLightSettings {
        // The world never copies the live light back into this record.
        bool NeverChangeThis = false;
        ZUN::GVector3 Direction = ZUN::GVector3::ZERO;
        float Intensity = 0.0f;
        ZUN::GColor Color{0, 0, 0, 0};
        ZUN_METADATA_DECLARE(SLightSettings);
    };

    struct SGlobalAmbient {
        bool NeverChangeThis = false;
        ZUN::GColor GlobalAmbient{0, 0, 0, 0};
        ZUN_METADATA_DECLARE(SGlobalAmbient);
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

    struct SDynamicReflection {
        SDynamicReflection() { SetDefaults(); }
        // What a record of its own starts with, and what a too-near far plane resets it to.
        void SetDefaults();

        float fPerturbationReduction;
        float fReflectionAmount;
        float fFresnelReflRelevance;
        float fReflectionCameraFarPlane;
        bool BlurEnablePlatform1;
        bool BlurEnablePlatform2;
        bool BlurEnablePlatform3;
        float BlurAmountPlatform1;
        float BlurAmountPlatform2;
        float BlurAmountPlatform3;
        float Perturbation_Min_Max_Range_0_1[2];
        float Perturbation_Water_Range_0_1;
        ZUN_METADATA_DECLARE(SDynamicReflection);
    };

    struct SEnvMapping {
        int32_t FacesPerFrame = 2;
        float SkyDiffuseMultiplier = 1.0f;
        ZUN_METADATA_DECLARE(SEnvMapping);
    };

    struct SDynamicParamMultipliers {
        // Both floors at 0.01.
        void ClampMinimums();

        float fMaterialDiffuseLevel = 1.0f;
        float fMaterialSpecularLevel = 1.0f;
        float fFresnelRemover = 1.0f;
        float fEnvReflectivity = 1.0f;
        float fFresnelFalloff = 1.0f;
        ZUN::GVector4 vDamageMaskHardness = ZUN::GVector4::UNIT;
        float DiffuseMinLevel = 1.0f;
        float DiffuseViewDependantFalloff = 1.0f;
        ZUN_METADATA_DECLARE(SDynamicParamMultipliers);
    };

    struct SDynamicParamValues {
        // Tone mappers with an unset component become (1, 0), a damage alpha with one
        // becomes (1, 1, 1, 1), an intensity still -1 becomes 128.
        void ResolveUnset();

        ZUN::GColor cDirtMudColor{255, 255, 255, 255};
        ZUN::GColor cDirtDustColor{255, 255, 255, 255};
        ZUN::GColor cScratchesColor{255, 255, 255, 255};
        ZUN::GVector2 vEnvToneMapper{kUnset, kUnset};
        ZUN::GVector2 vEnvToneMapper2{kUnset, kUnset};
        ZUN::GVector2 vEnvToneMapper3{kUnset, kUnset};
        ZUN::GVector2 vOutToneMapper1{kUnset, kUnset};
        ZUN::GVector2 vOutToneMapper2{kUnset, kUnset};
        ZUN::GVector2 vOutToneMapper3{kUnset, kUnset};
        ZUN::GVector4 vDamageAlpha{kUnset, kUnset, kUnset, kUnset};
        int32_t iShadowColorIntensity = -1;
        ZUN_METADATA_DECLARE(SDynamicParamValues);
    };

    // Registered for data that names it; no environment holds one.
    struct SDynamicParamOffsets {
        ZUN::GVector2 vEnvToneMapper = ZUN::GVector2::ZERO;
        ZUN_METADATA_DECLARE(SDynamicParamOffsets);
    };

    struct SStaticParamMultipliers {
        float fVertexPaintMultiplier = 1.0f;
        ZUN_METADATA_DECLARE(SStaticParamMultipliers);
    };

    struct SDiffuseColor {
        ZUN::GColor oColorStatic{204, 204, 204, 255};
        ZUN::GColor oColorDynamic{204, 204, 204, 255};
        float fContrastStatic = 1.5f;
        float fContrastDynamic = 1.5f;
        ZUN_METADATA_DECLARE(SDiffuseColor);
    };

    struct SAfxSettings {
        // Handed to the race camera set-up.
        char szClimateStatus[8] = {};
        ZUN_METADATA_DECLARE(SAfxSettings);
    };

    struct SWindSettings {
        float GrassSpeed = 0.0f;
        float GrassFlex = 0.0f;
        float TreeSpeed = 0.0f;
        float TreeFlex = 0.0f;
        float NoiseAmplitude = 0.2f;
        float NoiseFrequency = 0.3f;
        ZUN_METADATA_DECLARE(SWindSettings);
    };

    struct SGrassSettings {
        bool EnableOptimization = true;
        float ShadowRadius = 25.0f;
        ZUN_METADATA_DECLARE(SGrassSettings);
    };

    struct SWaterSimulation {
        bool EnableSimulation = false;
        float MaxWaveDepth = -0.2f;
        float MaxWaveHeight = 0.2f;
        ZUN_METADATA_DECLARE(SWaterSimulation);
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

    SceneEnvSettings();
    SceneEnvSettings(const SceneEnvSettings&) = delete;
    SceneEnvSettings& operator=(const SceneEnvSettings&) = delete;
    // Deletes the setting list.
    ~SceneEnvSettings();

    // A record with its defaults, from the same allocator the file loader uses.
    static SceneEnvSettings* Create() { return static_cast<SceneEnvSettings*>(GetMetaClass()->GetInstancer()->Create()); }

    // What the world does to a record it has just read: unlit sky multipliers that are
    // negative take the diffuse ones, a reflection far plane of 0.001 or less resets the
    // whole dynamic reflection, then the two dynamic records normalise themselves.
    void Normalize();

    // Owned; null until the world gives it one. Replacing deletes the previous list.
    WorldSettingContainer* GetWorldSettingContainer() const { return m_pWorldSettingContainer; }
    void SetWorldSettingContainer(WorldSettingContainer* container);

    WheelOcclusionParameter WheelOcclusion;
    VehicleLightingParameter m_VehicleLighting;
    CockpitLightingParam m_CockpitLighting;
    LightSources m_LightSources;
    SCamera m_sCamera{1.0f, 1000.0f, 60.0f};
    SSky m_sSky;
    ZUN::GColor AmbientForDynamics{128, 128, 128, 255};
    ZUN::GColor AmbientForStaticsLowRes{128, 128, 128, 255};
    ZUN::GColor DiffuseForStaticsLowRes{128, 128, 128, 255};
    ZUN::GColor AmbientForStatics{128, 128, 128, 255};
    ZUN::GColor AmbientHorizonColor{128, 128, 128, 255};
    ZUN::GVector4 GlobalIlluminationModulation{1.0f, 1.0f, 1.0f, 0.0f};
    ZUN::GVector4 SkyLight{0.15f, 0.15f, 0.2f, 1.0f};
    SFramerateRecovery FramerateRecovery;
    SDynamicReflection m_sDynamicReflection;
    SEnvMapping EnvMapping;
    SDynamicParamMultipliers m_sDynamicParamMultipliers;
    SDynamicParamValues m_sDynamicParamValues;
    SStaticParamMultipliers m_sStaticParamMultipliers;
    SDiffuseColor m_sDiffuseColor;
    SLightSettings LightForStatics;
    SLightSettings LightForDynamics;
    SGlobalAmbient GlobalAmbient;
    SShadowParams m_sShadowSettings;
    SAfxSettings m_sAfxSettings;
    SWindSettings WindSettings;
    SGrassSettings GrassSettings;
    SWaterSimulation WaterSimulation;
    ZUN_METADATA_DECLARE(SceneEnvSettings);

private:
    WorldSettingContainer* m_pWorldSettingContainer = nullptr;
};

} // namespace RenderLib
