// The environment record: what a fresh record holds, what a file fills in (nested lighting
// records included), and how a record just read is normalised.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/settings/WorldLighSettings.h"
#include "libs/renderlib/tests/ConfigurationFiles.h"
#include "libs/renderlib/util/XmlRecord.h"

using namespace RenderLib;

namespace {

// Owns one environment record for the length of a scope. The record comes from Create() and goes
// back through the instancer of its metaclass, not through delete. Use it in place and pass *p on,
// because a copy would hold the same pointer and destroy the record a second time.
struct EnvRecord {
    SceneEnvSettings* p = SceneEnvSettings::Create();
    ~EnvRecord() { SceneEnvSettings::GetMetaClass()->GetInstancer()->Destroy(p); }
};

// Compares the four channels with EXPECT rather than ASSERT, so one wrong colour reports every
// channel that differs. The arguments are in r, g, b, a order, the same order as the
// comma-separated colours in the XML below.
void ExpectColor(ZUN::GColor c, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

} // namespace

TEST(SceneEnvSettings, AFreshRecordHoldsItsDefaults)
{
    EnvRecord env;
    const SceneEnvSettings& s = *env.p;
    EXPECT_FLOAT_EQ(s.m_sCamera.fFarPlane, 1000.0f);
    // A default-constructed SCamera has a far plane of 0, so the 1000 above is set by the record
    // itself and not by the nested struct. Building a new SCamera is therefore not a way to get
    // back the record's defaults.
    EXPECT_FLOAT_EQ(SceneEnvSettings::SCamera().fFarPlane, 0.0f);
    // A negative multiplier marks the value as not given. Normalize() later replaces it with the
    // matching diffuse multiplier, so the marker must stay below zero.
    EXPECT_FLOAT_EQ(s.m_sSky.RedMultNoLight, -1.0f);
    ExpectColor(s.AmbientForStatics, 128, 128, 128, 255);
    EXPECT_FLOAT_EQ(s.SkyLight.z, 0.2f);
    EXPECT_FLOAT_EQ(s.GlobalIlluminationModulation.w, 0.0f);
    // The record's own reflection defaults differ from a reset's in two values.
    EXPECT_FLOAT_EQ(s.m_sDynamicReflection.fPerturbationReduction, 0.6f);
    // 0.5 is also what the reset cases further down expect after Normalize(), while a fresh record
    // starts with 0.6. Changing one of the two defaults does not change the other.
    EXPECT_FLOAT_EQ(SceneEnvSettings::SDynamicReflection().fPerturbationReduction, 0.5f);
    EXPECT_FLOAT_EQ(s.m_sDynamicReflection.fReflectionCameraFarPlane, 100.0f);
    EXPECT_FLOAT_EQ(s.m_sDynamicReflection.BlurAmountPlatform3, 3.0f);
    EXPECT_FLOAT_EQ(s.m_sDynamicReflection.Perturbation_Min_Max_Range_0_1[1], 0.2f);
    EXPECT_FLOAT_EQ(s.m_sDynamicParamMultipliers.vDamageMaskHardness.w, 1.0f);
    // Infinity marks a tone mapper component that nobody has set, which leaves all finite numbers
    // free as real values. The check accepts either sign of infinity.
    EXPECT_TRUE(std::isinf(s.m_sDynamicParamValues.vOutToneMapper3.y));
    // -1 is the unset marker here, because 0 is an intensity that a file may ask for. Normalize()
    // turns -1 into 128 and leaves 0 alone.
    EXPECT_EQ(s.m_sDynamicParamValues.iShadowColorIntensity, -1);
    ExpectColor(s.m_sDiffuseColor.oColorStatic, 204, 204, 204, 255);
    EXPECT_EQ(s.EnvMapping.FacesPerFrame, 2);
    EXPECT_FLOAT_EQ(s.WindSettings.NoiseFrequency, 0.3f);
    EXPECT_TRUE(s.GrassSettings.EnableOptimization);
    EXPECT_FLOAT_EQ(s.WaterSimulation.MaxWaveDepth, -0.2f);
    EXPECT_STREQ(s.m_sAfxSettings.szClimateStatus, "");
    EXPECT_EQ(s.GetWorldSettingContainer(), nullptr);

    // The lighting records.
    for (const LightingParameter* p : {&s.m_VehicleLighting.Chassis, &s.m_VehicleLighting.Glasses,
                                       &s.m_VehicleLighting.Tyre, &s.m_CockpitLighting.Dashboard}) {
        // The four records come from both the vehicle and the cockpit lighting, so these defaults
        // have to hold in each of them. The loop takes pointers in order to read the record's own
        // members rather than copies.
        EXPECT_FLOAT_EQ(p->Ambient.Minimum_Level_percent, 0.9f);
        EXPECT_FLOAT_EQ(p->Ambient.Maximum_Level, 0.7f);
        EXPECT_FLOAT_EQ(p->Ambient.Falloff, 2.0f);
        EXPECT_FLOAT_EQ(p->Diffuse.Exponent, 2.0f);
        EXPECT_FLOAT_EQ(p->Enviroment.Minimum_Level_percent, 0.25f);
        EXPECT_FLOAT_EQ(p->Specular.Glossiness1, 1000.0f);
        EXPECT_FLOAT_EQ(p->EnvToneMapper.Gain, 1.0f);
        EXPECT_FLOAT_EQ(p->Controller_SH.Multiplier, 1.0f);
    }
    EXPECT_EQ(s.m_VehicleLighting.Shadow.Intensity, 255);
    EXPECT_EQ(s.m_CockpitLighting.Shadow.Intensity, 255);
    EXPECT_FLOAT_EQ(s.m_VehicleLighting.Dirt.Scratch.SpecularLevel, 1.2f);
    EXPECT_FLOAT_EQ(s.m_VehicleLighting.Dirt.Mud.GlossinessLevel, 60.0f);
    ExpectColor(s.m_VehicleLighting.Dirt.Dust.Color, 255, 255, 255, 255);
    EXPECT_EQ(s.m_VehicleLighting.ChangeCounter, 0u);
    EXPECT_EQ(s.m_CockpitLighting.ChangeCounter, 0u);
    EXPECT_FLOAT_EQ(s.m_LightSources.Dynamic.AmbientProbeMultiplier2.Sides.y, 1.0f);
    EXPECT_FLOAT_EQ(s.m_LightSources.Dynamic.ForcedProbes.SideBias.x, 0.0f);
    ExpectColor(s.m_LightSources.Dynamic.DiffuseColor, 128, 128, 128, 255);
    EXPECT_FLOAT_EQ(s.WheelOcclusion.DepthBias, 0.0f);

    // One reflected member per key; the change counters are not part of the file.
    EXPECT_EQ(LightSourceForDynamic::GetMetaClass()->GetPropertyCount(), 7);
    // These counts change as soon as a reflected member is added or removed, so a new key in one
    // of these records needs its number raised here as well.
    EXPECT_EQ(VehicleLightingParameter::GetMetaClass()->GetPropertyCount(), 5);
    EXPECT_EQ(CockpitLightingParam::GetMetaClass()->GetPropertyCount(), 6);
    // Fixes both the spelling of the key and its position: Gain has to be the first registered
    // property.
    EXPECT_STREQ(LinearTransferFunction::GetMetaClass()->GetPropertyAt(0)->szName, "Gain");
}

TEST(SceneEnvSettings, AFileFillsTheKeysItNamesAndNestedRecords)
{
    ConfiguredWorldXml xml;
    // Each nested record is given only some of its keys, which lets the checks below look at named
    // values and untouched neighbours side by side. Plain values are attributes and nested records
    // are child elements. Colours and vectors separate their parts with commas, while the
    // two-element perturbation range uses a semicolon.
    const std::string path = RenderLibTest::WriteFile("Nested_env.xml", R"xml(<?xml version="1.0"?>
<RenderLib::SceneEnvSettings AmbientForStatics="10,20,30,40" SkyLight="1,2,3,4">
  <m_sSky fDiffuseMultiplierRed="0.7" BackgroundColorViewport="1,2,3,4" LuminanceInterpolation="true"/>
  <m_VehicleLighting>
    <Chassis><Ambient Maximum_Level="0.3"/></Chassis>
    <Shadow Intensity="100"/>
    <Dirt><Mud Color="9,8,7,6"/></Dirt>
  </m_VehicleLighting>
  <m_CockpitLighting><Wheels><Specular Glossiness2="12"/></Wheels></m_CockpitLighting>
  <m_LightSources><Dynamic ForceAmbientProbe="true"><AmbientProbeMultiplier2 Sides="2,3,4"/></Dynamic></m_LightSources>
  <m_sDynamicReflection Perturbation_Min_Max_Range_0_1="0.1;0.3" BlurEnablePlatform2="false"/>
  <m_sDynamicParamValues vEnvToneMapper="0.3,0.4"/>
  <LightForDynamics Direction="0,-1,0" Intensity="2"/>
  <m_sAfxSettings szClimateStatus="Rain"/>
  <WorldSettingContainer><Settings ClassID="WorldLighSettings"/></WorldSettingContainer>
</RenderLib::SceneEnvSettings>
)xml");
    SceneEnvSettings* s = LoadXmlRecord<SceneEnvSettings>(path.c_str());
    // Has to be an ASSERT, since every line after it dereferences the pointer.
    ASSERT_NE(s, nullptr);
    ExpectColor(s->AmbientForStatics, 10, 20, 30, 40);
    EXPECT_FLOAT_EQ(s->SkyLight.w, 4.0f);
    // The file gives this multiplier but no RedMultNoLight, and the last check of the test still
    // finds that one at -1. Loading alone therefore does not normalise; the two steps are
    // separate, and Normalize() has to run after the file's values are in place.
    EXPECT_FLOAT_EQ(s->m_sSky.fDiffuseMultiplierRed, 0.7f);
    ExpectColor(s->m_sSky.BackgroundColorViewport, 1, 2, 3, 4);
    EXPECT_TRUE(s->m_sSky.LuminanceInterpolation);
    EXPECT_FLOAT_EQ(s->m_VehicleLighting.Chassis.Ambient.Maximum_Level, 0.3f);
    // The file opens this Ambient element but names only Maximum_Level, so Falloff keeps its
    // default of 2. Reading an element fills in the existing record and does not clear it first.
    EXPECT_FLOAT_EQ(s->m_VehicleLighting.Chassis.Ambient.Falloff, 2.0f);
    // Glasses has no element in the file and keeps 0.7, although Chassis next to it was changed to
    // 0.3.
    EXPECT_FLOAT_EQ(s->m_VehicleLighting.Glasses.Ambient.Maximum_Level, 0.7f);
    EXPECT_EQ(s->m_VehicleLighting.Shadow.Intensity, 100);
    ExpectColor(s->m_VehicleLighting.Dirt.Mud.Color, 9, 8, 7, 6);
    EXPECT_FLOAT_EQ(s->m_CockpitLighting.Wheels.Specular.Glossiness2, 12.0f);
    EXPECT_TRUE(s->m_LightSources.Dynamic.ForceAmbientProbe);
    EXPECT_FLOAT_EQ(s->m_LightSources.Dynamic.AmbientProbeMultiplier2.Sides.z, 4.0f);
    // Only AmbientProbeMultiplier2 is in the file. Its neighbour, whose name is the same but for
    // the final digit, must stay at 1.
    EXPECT_FLOAT_EQ(s->m_LightSources.Dynamic.AmbientProbeMultiplier.Sides.z, 1.0f);
    EXPECT_FLOAT_EQ(s->m_sDynamicReflection.Perturbation_Min_Max_Range_0_1[0], 0.1f);
    EXPECT_FLOAT_EQ(s->m_sDynamicReflection.Perturbation_Min_Max_Range_0_1[1], 0.3f);
    EXPECT_FALSE(s->m_sDynamicReflection.BlurEnablePlatform2);
    EXPECT_FLOAT_EQ(s->m_sDynamicParamValues.vEnvToneMapper.y, 0.4f);
    EXPECT_FLOAT_EQ(s->LightForDynamics.Direction.y, -1.0f);
    EXPECT_FLOAT_EQ(s->LightForDynamics.Intensity, 2.0f);
    EXPECT_FLOAT_EQ(s->LightForStatics.Intensity, 0.0f);
    EXPECT_STREQ(s->m_sAfxSettings.szClimateStatus, "Rain");
    // A setting list written into the environment itself belongs to the record.
    ASSERT_NE(s->GetWorldSettingContainer(), nullptr);
    // The count is asserted first because GetAt(0) on the next line needs an entry to return.
    ASSERT_EQ(s->GetWorldSettingContainer()->GetCount(), 1u);
    // The ClassID text in the XML selects which setting class is created, and the class id of the
    // new object confirms the choice.
    EXPECT_EQ(s->GetWorldSettingContainer()->GetAt(0)->GetClassId(), WorldLighSettings::kClassId);
    // Unset until normalised.
    EXPECT_FLOAT_EQ(s->m_sSky.RedMultNoLight, -1.0f);
    // The caller owns what LoadXmlRecord returns and releases it the same way EnvRecord does. This
    // stays the last statement, as the checks above read from the record and from its container.
    SceneEnvSettings::GetMetaClass()->GetInstancer()->Destroy(s);
}

// Runs a table of cases. Each one edits a fresh record, calls Normalize() once and checks the
// outcome, so a case lists only the fields that differ from the defaults.
TEST(SceneEnvSettings, NormalisationOfARecordJustRead)
{
    using Edit = std::function<void(SceneEnvSettings&)>;
    using Check = std::function<void(const SceneEnvSettings&)>;
    // The next float above 0.001f, used to pin the limit from both sides: 0.001 itself still
    // resets the reflection, and the smallest possible step above it does not.
    const float justAbove = std::nextafter(0.001f, 1.0f);
    // Builds an edit that sets the given far plane and moves four other fields away from their
    // reset values, for example the blur amount to 7 where a reset gives 3. This shows whether the
    // whole struct was reset or only the far plane.
    auto reflection = [](float farPlane) {
        // Captures farPlane by value, since the returned lambda runs later, when the parameter no
        // longer exists.
        return [farPlane](SceneEnvSettings& s) {
            s.m_sDynamicReflection.fReflectionCameraFarPlane = farPlane;
            s.m_sDynamicReflection.fPerturbationReduction = 0.9f;
            s.m_sDynamicReflection.BlurAmountPlatform3 = 7.0f;
            s.m_sDynamicReflection.BlurEnablePlatform1 = false;
            s.m_sDynamicReflection.Perturbation_Water_Range_0_1 = 0.75f;
        };
    };
    // The far plane comes back as 100, not as the value passed in, and the other fields return to
    // the struct's defaults along with it.
    const Check reset = [](const SceneEnvSettings& s) {
        EXPECT_FLOAT_EQ(s.m_sDynamicReflection.fReflectionCameraFarPlane, 100.0f);
        EXPECT_FLOAT_EQ(s.m_sDynamicReflection.fPerturbationReduction, 0.5f);
        EXPECT_FLOAT_EQ(s.m_sDynamicReflection.BlurAmountPlatform3, 3.0f);
        EXPECT_TRUE(s.m_sDynamicReflection.BlurEnablePlatform1);
        EXPECT_FLOAT_EQ(s.m_sDynamicReflection.Perturbation_Water_Range_0_1, 0.25f);
    };
    // The counterpart of reset: the edited values must come through Normalize() unchanged,
    // including the tiny far plane.
    auto kept = [](float farPlane) {
        return [farPlane](const SceneEnvSettings& s) {
            EXPECT_FLOAT_EQ(s.m_sDynamicReflection.fReflectionCameraFarPlane, farPlane);
            EXPECT_FLOAT_EQ(s.m_sDynamicReflection.fPerturbationReduction, 0.9f);
            EXPECT_FLOAT_EQ(s.m_sDynamicReflection.BlurAmountPlatform3, 7.0f);
            EXPECT_FALSE(s.m_sDynamicReflection.BlurEnablePlatform1);
        };
    };
    struct Case {
        const char* name;
        Edit edit;
        Check check;
    };
    const Case cases[] = {
        {"negative unlit multipliers take the diffuse ones",
         [](SceneEnvSettings& s) {
             // RedMultNoLight is not touched here, so it still holds the fresh record's -1 and
             // must end up as 0.7.
             s.m_sSky.fDiffuseMultiplierRed = 0.7f;
             s.m_sSky.fDiffuseMultiplierGreen = 0.4f;
             // Any negative number counts as not given, not just -1: -0.5 is replaced by the green
             // diffuse multiplier, 0.4.
             s.m_sSky.GreenMultNoLight = -0.5f;
             s.m_sSky.fDiffuseMultiplierBlue = 0.9f;
             // Zero is a real value and stays, so blue ends at 0 and does not take 0.9.
             s.m_sSky.BlueMultNoLight = 0.0f;
         },
         [](const SceneEnvSettings& s) {
             EXPECT_FLOAT_EQ(s.m_sSky.RedMultNoLight, 0.7f);
             EXPECT_FLOAT_EQ(s.m_sSky.GreenMultNoLight, 0.4f);
             EXPECT_FLOAT_EQ(s.m_sSky.BlueMultNoLight, 0.0f);
         }},
        {"far plane 0 resets the reflection", reflection(0.0f), reset},
        {"far plane exactly 0.001 resets the reflection", reflection(0.001f), reset},
        {"a negative far plane resets the reflection", reflection(-5.0f), reset},
        {"far plane just above 0.001 keeps the reflection", reflection(justAbove), kept(justAbove)},
        {"diffuse levels have a floor of 0.01",
         [](SceneEnvSettings& s) {
             s.m_sDynamicParamMultipliers.DiffuseMinLevel = 0.0f;
             s.m_sDynamicParamMultipliers.DiffuseViewDependantFalloff = -3.0f;
             // This level has no floor. It stays at 0, while the two fields above are raised to
             // 0.01 from 0 and from -3.
             s.m_sDynamicParamMultipliers.fMaterialDiffuseLevel = 0.0f;
         },
         [](const SceneEnvSettings& s) {
             EXPECT_FLOAT_EQ(s.m_sDynamicParamMultipliers.DiffuseMinLevel, 0.01f);
             EXPECT_FLOAT_EQ(s.m_sDynamicParamMultipliers.DiffuseViewDependantFalloff, 0.01f);
             EXPECT_FLOAT_EQ(s.m_sDynamicParamMultipliers.fMaterialDiffuseLevel, 0.0f);
         }},
        {"diffuse levels above the floor stay",
         [](SceneEnvSettings& s) {
             s.m_sDynamicParamMultipliers.DiffuseMinLevel = 0.5f;
             // Exactly on the floor, so the value has to stay as it is.
             s.m_sDynamicParamMultipliers.DiffuseViewDependantFalloff = 0.01f;
         },
         [](const SceneEnvSettings& s) {
             EXPECT_FLOAT_EQ(s.m_sDynamicParamMultipliers.DiffuseMinLevel, 0.5f);
             EXPECT_FLOAT_EQ(s.m_sDynamicParamMultipliers.DiffuseViewDependantFalloff, 0.01f);
         }},
        {"unset values take their resolved defaults", [](SceneEnvSettings&) {},
         [](const SceneEnvSettings& s) {
             const SceneEnvSettings::SDynamicParamValues& v = s.m_sDynamicParamValues;
             for (const ZUN::GVector2& t : {v.vEnvToneMapper, v.vEnvToneMapper2, v.vEnvToneMapper3,
                                            v.vOutToneMapper1, v.vOutToneMapper2, v.vOutToneMapper3}) {
                 // An unset tone mapper resolves to the pair (1, 0), the same for all six.
                 EXPECT_FLOAT_EQ(t.x, 1.0f);
                 EXPECT_FLOAT_EQ(t.y, 0.0f);
             }
             EXPECT_FLOAT_EQ(v.vDamageAlpha.x, 1.0f);
             EXPECT_FLOAT_EQ(v.vDamageAlpha.w, 1.0f);
             EXPECT_EQ(v.iShadowColorIntensity, 128);
         }},
        {"values given stay, one unset component resolves the whole",
         [](SceneEnvSettings& s) {
             SceneEnvSettings::SDynamicParamValues& v = s.m_sDynamicParamValues;
             v.vEnvToneMapper = {0.3f, 0.4f};
             // Only y is unset, yet the given x of 0.3 is dropped too and the pair becomes (1, 0).
             // The next line tests the same rule with x unset.
             v.vEnvToneMapper2 = {0.3f, SceneEnvSettings::kUnset};
             v.vOutToneMapper1 = {SceneEnvSettings::kUnset, 0.2f};
             // One unset component out of four is enough to replace the vector, so x goes from 0.5
             // to 1.
             v.vDamageAlpha = {0.5f, 0.5f, SceneEnvSettings::kUnset, 0.5f};
             v.iShadowColorIntensity = 0;
         },
         [](const SceneEnvSettings& s) {
             const SceneEnvSettings::SDynamicParamValues& v = s.m_sDynamicParamValues;
             EXPECT_FLOAT_EQ(v.vEnvToneMapper.x, 0.3f);
             EXPECT_FLOAT_EQ(v.vEnvToneMapper.y, 0.4f);
             EXPECT_FLOAT_EQ(v.vEnvToneMapper2.x, 1.0f);
             EXPECT_FLOAT_EQ(v.vEnvToneMapper2.y, 0.0f);
             EXPECT_FLOAT_EQ(v.vOutToneMapper1.x, 1.0f);
             EXPECT_FLOAT_EQ(v.vDamageAlpha.x, 1.0f);
             EXPECT_EQ(v.iShadowColorIntensity, 0);
         }},
        {"damage alpha fully given stays",
         [](SceneEnvSettings& s) { s.m_sDynamicParamValues.vDamageAlpha = {0.5f, 0.25f, 0.125f, 0.0f}; },
         [](const SceneEnvSettings& s) {
             EXPECT_FLOAT_EQ(s.m_sDynamicParamValues.vDamageAlpha.y, 0.25f);
             // A given 0 in w is kept, whereas an unset vector would have 1 there.
             EXPECT_FLOAT_EQ(s.m_sDynamicParamValues.vDamageAlpha.w, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure message. Without it, a failure inside the shared reset
        // or kept checks would not show which far plane caused it.
        SCOPED_TRACE(c.name);
        // Created inside the loop so that no case sees the edits of an earlier one. The record is
        // destroyed at the end of each pass.
        EnvRecord env;
        c.edit(*env.p);
        env.p->Normalize();
        c.check(*env.p);
    }
}
