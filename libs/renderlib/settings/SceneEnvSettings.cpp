/*
 * Builds a world's environment record with its defaults, registers its members by name for
 * loading, and completes the record after the read. Some defaults are markers rather than usable
 * values: negative unlit sky multipliers, infinite vector components and an intensity of -1.
 * Normalize turns these into real values, so it has to run after the file's values are in and
 * before the record is used. The record also owns its world setting list, which is replaced and
 * deleted through SetWorldSettingContainer.
 */
#include "libs/renderlib/settings/SceneEnvSettings.h"

#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"

namespace RenderLib {

namespace {
// The floor that ClampMinimums applies to both of its fields.
constexpr float kMinimumDiffuseLevel = 0.01f;
// A reflection camera whose far plane is this near sees nothing: the record is taken as
// never filled in.
constexpr float kSmallestFarPlane = 0.001f;
} // namespace

// The other members take their defaults from the initialisers in the class; the reflection record
// has already run its own SetDefaults by the time this body starts.
SceneEnvSettings::SceneEnvSettings()
{
    // Replaces the 0.5 from SetDefaults. The 0.6 holds only for a record whose far plane stays
    // usable: if Normalize resets the reflection, the value becomes 0.5.
    m_sDynamicReflection.fPerturbationReduction = 0.6f;
    m_sDynamicReflection.fReflectionCameraFarPlane = 100.0f;
}

// Passing null deletes the list still held, by the same path as a replacement.
SceneEnvSettings::~SceneEnvSettings() { SetWorldSettingContainer(nullptr); }

// Takes ownership of the container, so the caller must not delete it or give it to a second
// record.
void SceneEnvSettings::SetWorldSettingContainer(WorldSettingContainer* container)
{
    // Setting the list already held must do nothing: going on would destroy it and then store the
    // dangling pointer.
    if (container == m_pWorldSettingContainer) return;
    WorldSettingContainer::Destroy(m_pWorldSettingContainer);
    m_pWorldSettingContainer = container;
}

// The fields have no initialisers of their own and the constructor relies on this method, so a
// field added to the struct must be set here too or it starts with an indeterminate value.
void SceneEnvSettings::SDynamicReflection::SetDefaults()
{
    fPerturbationReduction = 0.5f;
    fReflectionAmount = 0.6f;
    fFresnelReflRelevance = 0.3f;
    fReflectionCameraFarPlane = 100.0f;
    Perturbation_Min_Max_Range_0_1[0] = 0.01f;
    Perturbation_Min_Max_Range_0_1[1] = 0.2f;
    Perturbation_Water_Range_0_1 = 0.25f;
    BlurEnablePlatform1 = BlurEnablePlatform2 = BlurEnablePlatform3 = true;
    BlurAmountPlatform1 = 1.0f;
    BlurAmountPlatform2 = 1.0f;
    BlurAmountPlatform3 = 3.0f;
}

// Values under the floor are raised, zero and negatives included: 0 becomes 0.01, while the
// default 1 stays. There is no upper limit.
void SceneEnvSettings::SDynamicParamMultipliers::ClampMinimums()
{
    if (DiffuseMinLevel < kMinimumDiffuseLevel) DiffuseMinLevel = kMinimumDiffuseLevel;
    if (DiffuseViewDependantFalloff < kMinimumDiffuseLevel) DiffuseViewDependantFalloff = kMinimumDiffuseLevel;
}

// Runs after loading, when a component still at kUnset means that the file did not give it. The
// three dirt and scratch colours need no such step, because they start as opaque white.
void SceneEnvSettings::SDynamicParamValues::ResolveUnset()
{
    // A pair is replaced as a whole: one read as (0.8, unset) becomes (1, 0) and the 0.8 is
    // dropped. The list holds addresses so that the loop writes to the members themselves.
    for (ZUN::GVector2* toneMapper :
         {&vEnvToneMapper, &vEnvToneMapper2, &vEnvToneMapper3, &vOutToneMapper1, &vOutToneMapper2, &vOutToneMapper3})
        if (!IsSet(toneMapper->x) || !IsSet(toneMapper->y)) *toneMapper = ZUN::GVector2{1.0f, 0.0f};
    // One unset component is enough here as well to discard the other three.
    if (!IsSet(vDamageAlpha.x) || !IsSet(vDamageAlpha.y) || !IsSet(vDamageAlpha.z) || !IsSet(vDamageAlpha.w))
        vDamageAlpha = ZUN::GVector4::UNIT;
    // An integer cannot hold the infinity used as the marker above, so -1 marks it instead. The
    // test is for exactly -1; other negative values pass unchanged.
    if (iShadowColorIntensity == -1) iShadowColorIntensity = 128;
}

// Each step depends only on its own record, and a second call leaves the results of the first as
// they are.
void SceneEnvSettings::Normalize()
{
    // Each channel is decided separately. With a diffuse red of 0.4, an unlit red of -1 becomes
    // 0.4, but an unlit red of 0 is a real value and stays 0.
    if (m_sSky.RedMultNoLight < 0.0f) m_sSky.RedMultNoLight = m_sSky.fDiffuseMultiplierRed;
    if (m_sSky.GreenMultNoLight < 0.0f) m_sSky.GreenMultNoLight = m_sSky.fDiffuseMultiplierGreen;
    if (m_sSky.BlueMultNoLight < 0.0f) m_sSky.BlueMultNoLight = m_sSky.fDiffuseMultiplierBlue;
    // The limit itself counts as unusable. The reset also discards reflection values the file did
    // give: an fReflectionAmount of 0.9 read beside a far plane of 0 ends as 0.6.
    if (m_sDynamicReflection.fReflectionCameraFarPlane <= kSmallestFarPlane) m_sDynamicReflection.SetDefaults();
    m_sDynamicParamMultipliers.ClampMinimums();
    m_sDynamicParamValues.ResolveUnset();
}

// Inside the settings these start at 1, 1000 and 60 from the initialiser of m_sCamera, not at the
// zeros of the struct, so a file that gives just the far plane keeps the other two.
ZUN_METADATA_DEFINE(SceneEnvSettings::SCamera, "RenderLib::SceneEnvSettings::SCamera")
{
    c.Member("fNearPlane", &SceneEnvSettings::SCamera::fNearPlane);
    c.Member("fFarPlane", &SceneEnvSettings::SCamera::fFarPlane);
    c.Member("fVerticalFOVDeg", &SceneEnvSettings::SCamera::fVerticalFOVDeg);
}

// The diffuse multipliers start at 0 and the unlit ones at -1. A sky that gives neither therefore
// ends with 0 for both once Normalize has copied one to the other.
ZUN_METADATA_DEFINE(SceneEnvSettings::SSky, "RenderLib::SceneEnvSettings::SSky")
{
    using S = SceneEnvSettings::SSky;
    c.Member("BackgroundColorViewport", &S::BackgroundColorViewport);
    c.Member("VerticalOffsetDelta", &S::VerticalOffsetDelta);
    c.Member("RotationDelta", &S::RotationDelta);
    c.Member("fDiffuseMultiplierRed", &S::fDiffuseMultiplierRed);
    c.Member("fDiffuseMultiplierGreen", &S::fDiffuseMultiplierGreen);
    c.Member("fDiffuseMultiplierBlue", &S::fDiffuseMultiplierBlue);
    c.Member("RedMultNoLight", &S::RedMultNoLight);
    c.Member("GreenMultNoLight", &S::GreenMultNoLight);
    c.Member("BlueMultNoLight", &S::BlueMultNoLight);
    c.Member("LuminanceInterpolation", &S::LuminanceInterpolation);
}

// Used by both LightForStatics and LightForDynamics, so each light carries its own NeverChangeThis
// flag.
ZUN_METADATA_DEFINE(SceneEnvSettings::SLightSettings, "RenderLib::SceneEnvSettings::SLightSettings")
{
    using S = SceneEnvSettings::SLightSettings;
    c.Member("NeverChangeThis", &S::NeverChangeThis);
    c.Member("Direction", &S::Direction);
    c.Member("Intensity", &S::Intensity);
    c.Member("Color", &S::Color);
}

// The colour has the same name as the settings member that holds this record; the two are
// registered at different levels and do not clash.
ZUN_METADATA_DEFINE(SceneEnvSettings::SGlobalAmbient, "RenderLib::SceneEnvSettings::SGlobalAmbient")
{
    c.Member("NeverChangeThis", &SceneEnvSettings::SGlobalAmbient::NeverChangeThis);
    c.Member("GlobalAmbient", &SceneEnvSettings::SGlobalAmbient::GlobalAmbient);
}

// The three switches start off while the factor and thresholds already have values (0.5, 0 and
// 40), so a file can turn recovery on without giving the numbers.
ZUN_METADATA_DEFINE(SceneEnvSettings::SFramerateRecovery, "RenderLib::SceneEnvSettings::SFramerateRecovery")
{
    c.Member("Enabled", &SceneEnvSettings::SFramerateRecovery::Enabled);
    c.Member("EnvLowRateEnabled", &SceneEnvSettings::SFramerateRecovery::EnvLowRateEnabled);
    c.Member("LODSwitchEnabled", &SceneEnvSettings::SFramerateRecovery::LODSwitchEnabled);
    c.Member("LODReductionFactor", &SceneEnvSettings::SFramerateRecovery::LODReductionFactor);
    c.Member("PVSMinThreshold", &SceneEnvSettings::SFramerateRecovery::PVSMinThreshold);
    c.Member("PVSMaxThreshold", &SceneEnvSettings::SFramerateRecovery::PVSMaxThreshold);
}

// fReflectionCameraFarPlane also decides whether the rest of this record is kept, so a file that
// writes it must give more than 0.001 for its other values to survive Normalize.
ZUN_METADATA_DEFINE(SceneEnvSettings::SDynamicReflection, "RenderLib::SceneEnvSettings::SDynamicReflection")
{
    using S = SceneEnvSettings::SDynamicReflection;
    c.Member("fPerturbationReduction", &S::fPerturbationReduction);
    c.Member("fReflectionAmount", &S::fReflectionAmount);
    c.Member("fFresnelReflRelevance", &S::fFresnelReflRelevance);
    c.Member("fReflectionCameraFarPlane", &S::fReflectionCameraFarPlane);
    c.Member("BlurEnablePlatform1", &S::BlurEnablePlatform1);
    c.Member("BlurAmountPlatform1", &S::BlurAmountPlatform1);
    c.Member("BlurEnablePlatform2", &S::BlurEnablePlatform2);
    c.Member("BlurAmountPlatform2", &S::BlurAmountPlatform2);
    c.Member("BlurEnablePlatform3", &S::BlurEnablePlatform3);
    c.Member("BlurAmountPlatform3", &S::BlurAmountPlatform3);
    c.Member("Perturbation_Min_Max_Range_0_1", &S::Perturbation_Min_Max_Range_0_1);
    c.Member("Perturbation_Water_Range_0_1", &S::Perturbation_Water_Range_0_1);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SEnvMapping, "RenderLib::SceneEnvSettings::SEnvMapping")
{
    c.Member("FacesPerFrame", &SceneEnvSettings::SEnvMapping::FacesPerFrame);
    c.Member("SkyDiffuseMultiplier", &SceneEnvSettings::SEnvMapping::SkyDiffuseMultiplier);
}

// Entries bind by member pointer, so their order need not follow the struct's. Normalize raises
// only DiffuseMinLevel and DiffuseViewDependantFalloff; the others stay as read, even at 0.
ZUN_METADATA_DEFINE(SceneEnvSettings::SDynamicParamMultipliers,
                    "RenderLib::SceneEnvSettings::SDynamicParamMultipliers")
{
    using S = SceneEnvSettings::SDynamicParamMultipliers;
    c.Member("fMaterialDiffuseLevel", &S::fMaterialDiffuseLevel);
    c.Member("DiffuseMinLevel", &S::DiffuseMinLevel);
    c.Member("DiffuseViewDependantFalloff", &S::DiffuseViewDependantFalloff);
    c.Member("fMaterialSpecularLevel", &S::fMaterialSpecularLevel);
    c.Member("fFresnelRemover", &S::fFresnelRemover);
    c.Member("fFresnelFalloff", &S::fFresnelFalloff);
    c.Member("fEnvReflectivity", &S::fEnvReflectivity);
    c.Member("vDamageMaskHardness", &S::vDamageMaskHardness);
}

// The tone mappers and vDamageAlpha have to be given with all their components, since ResolveUnset
// drops a partly filled vector.
ZUN_METADATA_DEFINE(SceneEnvSettings::SDynamicParamValues, "RenderLib::SceneEnvSettings::SDynamicParamValues")
{
    using S = SceneEnvSettings::SDynamicParamValues;
    c.Member("cDirtMudColor", &S::cDirtMudColor);
    c.Member("cDirtDustColor", &S::cDirtDustColor);
    c.Member("cScratchesColor", &S::cScratchesColor);
    c.Member("vEnvToneMapper", &S::vEnvToneMapper);
    c.Member("vEnvToneMapper2", &S::vEnvToneMapper2);
    c.Member("vEnvToneMapper3", &S::vEnvToneMapper3);
    c.Member("vOutToneMapper1", &S::vOutToneMapper1);
    c.Member("vOutToneMapper2", &S::vOutToneMapper2);
    c.Member("vOutToneMapper3", &S::vOutToneMapper3);
    c.Member("vDamageAlpha", &S::vDamageAlpha);
    // Starts at the marker -1, unlike the ShadowColorIntensity of the shadow settings, which
    // starts at 128 directly.
    c.Member("iShadowColorIntensity", &S::iShadowColorIntensity);
}

// This vEnvToneMapper starts at zero and has no unset state, unlike the member of the same name in
// SDynamicParamValues.
ZUN_METADATA_DEFINE(SceneEnvSettings::SDynamicParamOffsets, "RenderLib::SceneEnvSettings::SDynamicParamOffsets")
{
    c.Member("vEnvToneMapper", &SceneEnvSettings::SDynamicParamOffsets::vEnvToneMapper);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SStaticParamMultipliers,
                    "RenderLib::SceneEnvSettings::SStaticParamMultipliers")
{
    c.Member("fVertexPaintMultiplier", &SceneEnvSettings::SStaticParamMultipliers::fVertexPaintMultiplier);
}

// Static and dynamic objects have separate values but equal defaults: 204 of 255, which is 0.8 in
// each colour channel, and a contrast of 1.5.
ZUN_METADATA_DEFINE(SceneEnvSettings::SDiffuseColor, "RenderLib::SceneEnvSettings::SDiffuseColor")
{
    using S = SceneEnvSettings::SDiffuseColor;
    c.Member("oColorStatic", &S::oColorStatic);
    c.Member("oColorDynamic", &S::oColorDynamic);
    c.Member("fContrastStatic", &S::fContrastStatic);
    c.Member("fContrastDynamic", &S::fContrastDynamic);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SAfxSettings, "RenderLib::SceneEnvSettings::SAfxSettings")
{
    // A fixed array of 8 characters, so a terminated string has room for at most seven.
    c.Member("szClimateStatus", &SceneEnvSettings::SAfxSettings::szClimateStatus);
}

// Grass and tree values start at 0 while the noise starts at 0.2 and 0.3, so a file without wind
// data still has non-zero noise values.
ZUN_METADATA_DEFINE(SceneEnvSettings::SWindSettings, "RenderLib::SceneEnvSettings::SWindSettings")
{
    using S = SceneEnvSettings::SWindSettings;
    c.Member("GrassSpeed", &S::GrassSpeed);
    c.Member("GrassFlex", &S::GrassFlex);
    c.Member("TreeSpeed", &S::TreeSpeed);
    c.Member("TreeFlex", &S::TreeFlex);
    c.Member("NoiseAmplitude", &S::NoiseAmplitude);
    c.Member("NoiseFrequency", &S::NoiseFrequency);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SGrassSettings, "RenderLib::SceneEnvSettings::SGrassSettings")
{
    c.Member("EnableOptimization", &SceneEnvSettings::SGrassSettings::EnableOptimization);
    c.Member("ShadowRadius", &SceneEnvSettings::SGrassSettings::ShadowRadius);
}

// The depth is signed: it starts at -0.2 against a height of 0.2.
ZUN_METADATA_DEFINE(SceneEnvSettings::SWaterSimulation, "RenderLib::SceneEnvSettings::SWaterSimulation")
{
    c.Member("EnableSimulation", &SceneEnvSettings::SWaterSimulation::EnableSimulation);
    c.Member("MaxWaveDepth", &SceneEnvSettings::SWaterSimulation::MaxWaveDepth);
    c.Member("MaxWaveHeight", &SceneEnvSettings::SWaterSimulation::MaxWaveHeight);
}

// Arrays are registered whole. The cascade arrays have four slots, or four groups of four for the
// viewports, whatever m_cascadeNumSplits says; with the default of 3 the last slot is spare.
ZUN_METADATA_DEFINE(SceneEnvSettings::SShadowParams, "RenderLib::SceneEnvSettings::SShadowParams")
{
    c.Member("m_fConstDepthBias", &SceneEnvSettings::SShadowParams::m_fConstDepthBias);
    c.Member("m_fScaleDepthBias", &SceneEnvSettings::SShadowParams::m_fScaleDepthBias);
    c.Member("m_uiAlphaThreshold", &SceneEnvSettings::SShadowParams::m_uiAlphaThreshold);
    c.Member("m_fPushValue", &SceneEnvSettings::SShadowParams::m_fPushValue);
    c.Member("m_dynamicShadowFadingParams", &SceneEnvSettings::SShadowParams::m_dynamicShadowFadingParams);
    c.Member("m_fViewCameraTranslationOnZAxis", &SceneEnvSettings::SShadowParams::m_fViewCameraTranslationOnZAxis);
    // Top and bottom are signed offsets from the focus: the defaults 30 and -5 make a box 35 high,
    // and the half side of 5000 makes it 10000 wide.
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
    // Field of view and factor alternate, so pair k sits at 2k and 2k + 1: the third pair, at
    // indices 4 and 5, is 45 with a factor of 0.5. The switch registered before it starts off.
    c.Member("FOVDependentResolutionAdjustFactors", &SceneEnvSettings::SShadowParams::FOVDependentResolutionAdjustFactors);
    c.Member("NormalizedViewport", &SceneEnvSettings::SShadowParams::NormalizedViewport);
    c.Member("m_cascadeNumSplits", &SceneEnvSettings::SShadowParams::m_cascadeNumSplits);
    c.Member("CascadeViewFarDistances", &SceneEnvSettings::SShadowParams::CascadeViewFarDistances);
    // Cascade k starts at index 4k: cascade 1 reads 1/3, 0, 1/3, 1, the middle third of the map.
    // The fourth viewport has zero size by default, so going to four splits also needs new
    // viewports.
    c.Member("CascadeViewports", &SceneEnvSettings::SShadowParams::CascadeViewports);
    c.Member("CascadeNumOfScaleQuantizationSteps", &SceneEnvSettings::SShadowParams::CascadeNumOfScaleQuantizationSteps);
    c.Member("CascadeSplitBoundariesQuantizationStep", &SceneEnvSettings::SShadowParams::CascadeSplitBoundariesQuantizationStep);
    c.Member("CascadeDepthBiases", &SceneEnvSettings::SShadowParams::CascadeDepthBiases);
    c.Member("CascadeScaleDepthBiases", &SceneEnvSettings::SShadowParams::CascadeScaleDepthBiases);
    c.Member("CascadeCasterRadiusThreshold", &SceneEnvSettings::SShadowParams::CascadeCasterRadiusThreshold);
    // Held as bytes, so each is limited to 0 to 255, whereas the single m_uiAlphaThreshold is a
    // 32-bit integer.
    c.Member("CascadeAlphaThresholds", &SceneEnvSettings::SShadowParams::CascadeAlphaThresholds);
    c.Member("ParticlesShadowColorIntensity", &SceneEnvSettings::SShadowParams::ParticlesShadowColorIntensity);
    c.Member("ShadowColorIntensity", &SceneEnvSettings::SShadowParams::ShadowColorIntensity);
    c.Member("ShadowExpBias", &SceneEnvSettings::SShadowParams::ShadowExpBias);
    c.Member("ShadowExpStrength", &SceneEnvSettings::SShadowParams::ShadowExpStrength);
    c.Member("m_v2ShadowFade", &SceneEnvSettings::SShadowParams::m_v2ShadowFade);
    c.Member("m_fStartDepthBias", &SceneEnvSettings::SShadowParams::m_fStartDepthBias);
    c.Member("m_fEndDepthBias", &SceneEnvSettings::SShadowParams::m_fEndDepthBias);
}

// Ties the nested records together under the names used in the data. Registration alone completes
// nothing: the markers stay in place until Normalize is called.
ZUN_METADATA_DEFINE(SceneEnvSettings, "RenderLib::SceneEnvSettings")
{
    c.Member("m_VehicleLighting", &SceneEnvSettings::m_VehicleLighting);
    c.Member("m_CockpitLighting", &SceneEnvSettings::m_CockpitLighting);
    c.Member("m_LightSources", &SceneEnvSettings::m_LightSources);
    c.Member("m_sCamera", &SceneEnvSettings::m_sCamera);
    c.Member("m_sSky", &SceneEnvSettings::m_sSky);
    c.Member("WheelOcclusion", &SceneEnvSettings::WheelOcclusion);
    c.Member("AmbientForDynamics", &SceneEnvSettings::AmbientForDynamics);
    c.Member("AmbientForStatics", &SceneEnvSettings::AmbientForStatics);
    c.Member("AmbientForStaticsLowRes", &SceneEnvSettings::AmbientForStaticsLowRes);
    c.Member("DiffuseForStaticsLowRes", &SceneEnvSettings::DiffuseForStaticsLowRes);
    c.Member("AmbientHorizonColor", &SceneEnvSettings::AmbientHorizonColor);
    c.Member("GlobalIlluminationModulation", &SceneEnvSettings::GlobalIlluminationModulation);
    c.Member("SkyLight", &SceneEnvSettings::SkyLight);
    c.Member("FramerateRecovery", &SceneEnvSettings::FramerateRecovery);
    c.Member("m_sDynamicReflection", &SceneEnvSettings::m_sDynamicReflection);
    c.Member("m_sDynamicParamMultipliers", &SceneEnvSettings::m_sDynamicParamMultipliers);
    c.Member("m_sDynamicParamValues", &SceneEnvSettings::m_sDynamicParamValues);
    c.Member("m_sStaticParamMultipliers", &SceneEnvSettings::m_sStaticParamMultipliers);
    c.Member("m_sDiffuseColor", &SceneEnvSettings::m_sDiffuseColor);
    c.Member("EnvMapping", &SceneEnvSettings::EnvMapping);
    c.Member("LightForStatics", &SceneEnvSettings::LightForStatics);
    c.Member("LightForDynamics", &SceneEnvSettings::LightForDynamics);
    c.Member("GlobalAmbient", &SceneEnvSettings::GlobalAmbient);
    c.Member("WindSettings", &SceneEnvSettings::WindSettings);
    c.Member("GrassSettings", &SceneEnvSettings::GrassSettings);
    c.Member("WaterSimulation", &SceneEnvSettings::WaterSimulation);
    c.Member("m_sShadowSettings", &SceneEnvSettings::m_sShadowSettings);
    c.Member("m_sAfxSettings", &SceneEnvSettings::m_sAfxSettings);
    // Registered under a name without the m_p prefix and bound to the field itself, not to
    // SetWorldSettingContainer. Whatever pointer the field holds belongs to the record, and the
    // destructor deletes it.
    c.Member("WorldSettingContainer", &SceneEnvSettings::m_pWorldSettingContainer);
}

} // namespace RenderLib
