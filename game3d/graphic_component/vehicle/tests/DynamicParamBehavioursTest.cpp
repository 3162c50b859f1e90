// The world's settings reaching the car's materials: colours of the vehicle input, the
// dynamic values, multipliers and offsets, and the lighting records, each written only when
// its source changed.
#include <gtest/gtest.h>

#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/ColorBehaviour.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DynamicParamBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamMultipliersBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamOffsetsBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamValuesBehaviour.h"
#include "game3d/graphic_component/vehicle/tests/SurfaceTestSupport.h"

using namespace GCLib;
using surfacetest::Car;
using Settings = RenderLib::SceneEnvSettings;

namespace {

// Ids under which the test materials hold their parameters. car.Pending takes the same id to read
// back what a behaviour has set, so an id must match in both places.
constexpr uint32_t kMud = 0x3AA1DE63u;
constexpr uint32_t kEnvTone = 0x7C227760u;
constexpr uint32_t kDamageAlpha = 0x75FE72E9u;
constexpr uint32_t kShadow = 0x6B0FCF91u;
constexpr uint32_t kDiffuseLevel = 0x51895D14u;
constexpr uint32_t kHardness = 0x56379498u;

// Overwrites the pending value so that a later write shows.
void Mark(MaterialStore& store, const MaterialStore::Handle& h)
{
    // No source in these tests gives -5, so a component that still reads -5 after an Update proves
    // that nothing was written in between. A behaviour that writes the same value twice could not
    // be told apart without this.
    store.SetParameterValue(h, MaterialStore::Value::Float4(-5.0f, -5.0f, -5.0f, -5.0f));
}

} // namespace

// Covers the change check of the dynamic values: a first write, no write for the same colour, a
// write after Reset, and no write without a usable source.
TEST(DynamicParamValuesBehaviour, ColoursAreWrittenAsRedGreenBlueAlphaOverTwoFiftyFive)
{
    Car car;
    auto m = surfacetest::MakeMaterial("Body", {{kMud, {0, 0, 0, 0}}, {kDamageAlpha, {0, 0, 0, 0}}});
    DynamicParamValuesBehaviour values;
    values.AddItem(car.Item("Body", "DirtMudColor", {{car.Object("B", {m.Get()}), ""}}));
    ASSERT_TRUE(values.Initialize(&car.owner));
    Settings::SDynamicParamValues source;
    // The bytes are alpha 0x80, red 0xFF, green 0x40 and blue 0x00. Over 255 they give x = 1, y =
    // 64/255 = 0.2509804, z = 0 and w = 128/255 = 0.5019608, so alpha moves from the front of the
    // number to the last component.
    source.cDirtMudColor = ZUN::GColor::FromARGB(0x80FF4000u);
    BehaviourInputVehicle input;
    input.DynamicParamValues = &source;
    values.Update(&input);
    const ZUN::GVector4 mud = car.Pending(m.Get(), kMud);
    EXPECT_FLOAT_EQ(mud.x, 1.0f);
    EXPECT_FLOAT_EQ(mud.y, 0.2509804f);
    EXPECT_FLOAT_EQ(mud.z, 0.0f);
    EXPECT_FLOAT_EQ(mud.w, 0.5019608f);
    // Unchanged: nothing written. After Reset: written again.
    Mark(car.Store(), values.GetHandles(0).front());
    values.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kMud).x, -5.0f);
    // Reset makes the behaviour forget the colour it wrote last, so the unchanged source counts as
    // new at the next Update.
    values.Reset();
    values.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kMud).x, 1.0f);
    // Another input class, or no source: nothing.
    Mark(car.Store(), values.GetHandles(0).front());
    // The colour is changed first. Otherwise the mark would survive through the change check
    // alone, and the two updates below would prove nothing about the input class or the null
    // source.
    source.cDirtMudColor = ZUN::GColor::FromARGB(0xFF000000u);
    BehaviourInput plain;
    values.Update(&plain);
    input.DynamicParamValues = nullptr;
    values.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kMud).x, -5.0f);
}

// Each handle list belongs to one tag. The lists 3 to 5 compete for the one tone map parameter,
// and only one of them may own it, or two sources would write over each other.
TEST(DynamicParamValuesBehaviour, TheFirstToneMapTagAloneCountsAndShadowFollowsTheMaterial)
{
    Car car;
    auto m = surfacetest::MakeMaterial("Body", {{kEnvTone, {0, 0, 0, 0}}, {kShadow, {0.2f, 0, 0, 0}}});
    DynamicParamValuesBehaviour values;
    // EnvToneMap3 stands first in the text, yet list 4 gets the handle and vEnvToneMapper2 is what
    // arrives. The order that counts is the behaviour's own, not the order of the tags in the
    // item.
    values.AddItem(car.Item("Body", "EnvToneMap3,EnvToneMap2,ShadowIntensity", {{car.Object("B", {m.Get()}), ""}}));
    ASSERT_TRUE(values.Initialize(&car.owner));
    EXPECT_EQ(values.GetHandles(4).size(), 1u);
    EXPECT_EQ(values.GetHandles(5).size(), 0u);
    EXPECT_EQ(values.GetHandles(3).size(), 0u);
    Settings::SDynamicParamValues source;
    source.vEnvToneMapper2 = {0.3f, 0.7f};
    source.vEnvToneMapper3 = {0.9f, 0.9f};
    source.iShadowColorIntensity = 51; // 0.2, what the material holds
    // The cockpit's input class is accepted here just as the vehicle's is in the test before.
    CockpitBehaviourInput input;
    input.DynamicParamValues = &source;
    values.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kEnvTone).x, 0.3f);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kEnvTone).y, 0.7f);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kShadow).x, 0.2f);
    // The 0.2 read above is both 51/255 and the material's own value, so it fits a write as well
    // as no write. The mark settles it: an unchanged intensity is not written again.
    Mark(car.Store(), values.GetHandles(10).front());
    values.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kShadow).x, -5.0f);
    // 102/255 = 0.4, which differs from the last intensity and is therefore written over the mark.
    source.iShadowColorIntensity = 102;
    values.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kShadow).x, 0.4f);
}

// The item has no tag at all, and both parameters are still scaled: the multipliers go by what the
// material holds.
TEST(DynamicParamMultipliersBehaviour, EachMaterialsOwnValueIsScaled)
{
    Car car;
    auto m = surfacetest::MakeMaterial("Body", {{kDiffuseLevel, {0.8f, 0, 0, 0}}, {kHardness, {1, 2, 3, 4}}});
    DynamicParamMultipliersBehaviour multipliers;
    multipliers.AddItem(car.Item("Body", "", {{car.Object("B", {m.Get()}), ""}}));
    ASSERT_TRUE(multipliers.Initialize(&car.owner));
    Settings::SDynamicParamMultipliers source;
    // The material's 0.8 times 0.5 gives 0.4.
    source.fMaterialDiffuseLevel = 0.5f;
    // Vectors are scaled component by component: (1, 2, 3, 4) times (2, 1, 0.5, 0) gives (2, 2,
    // 1.5, 0).
    source.vDamageMaskHardness = {2.0f, 1.0f, 0.5f, 0.0f};
    BehaviourInputVehicle input;
    input.DynamicParamMultipliers = &source;
    multipliers.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kDiffuseLevel).x, 0.4f);
    const ZUN::GVector4 hardness = car.Pending(m.Get(), kHardness);
    EXPECT_FLOAT_EQ(hardness.x, 2.0f);
    EXPECT_FLOAT_EQ(hardness.z, 1.5f);
    EXPECT_FLOAT_EQ(hardness.w, 0.0f);
    // Reset gives every material its own value back at once.
    multipliers.Reset();
    // No Update runs between Reset and these checks. The w of 4 returns although its product was
    // 0, so it must come from a kept original and cannot be had by dividing the multiplier out
    // again.
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kDiffuseLevel).x, 0.8f);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kHardness).w, 4.0f);
}

TEST(DynamicParamOffsetsBehaviour, TheOffsetIsAddedOnceToTheMaterialsPair)
{
    Car car;
    auto m = surfacetest::MakeMaterial("Body", {{kEnvTone, {1.0f, 1.0f, 0, 0}}});
    DynamicParamOffsetsBehaviour offsets;
    offsets.AddItem(car.Item("Body", "", {{car.Object("B", {m.Get()}), ""}}));
    ASSERT_TRUE(offsets.Initialize(&car.owner));
    Settings::SDynamicParamOffsets source;
    // Added to the material's pair (1, 1) this gives (1.1, 0.8); a negative offset lowers the
    // value.
    source.vEnvToneMapper = {0.1f, -0.2f};
    BehaviourInputVehicle input;
    input.DynamicParamOffsets = &source;
    offsets.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kEnvTone).x, 1.1f);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kEnvTone).y, 0.8f);
    // With the source unchanged the second Update must leave the mark alone. Adding the offset at
    // each frame would make the tone drift further and further.
    Mark(car.Store(), offsets.GetHandles().front());
    offsets.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(m.Get(), kEnvTone).x, -5.0f);
}

TEST(ColorBehaviour, OneHandlePerSharedMaterialAndSpecularAloneWritesNothing)
{
    Car car;
    auto paint = surfacetest::MakeMaterial("Paint", {{0x7B73FD5Eu, {1, 1, 1, 1}}});
    ColorBehaviour colour;
    colour.AddItem(car.Item("Left", "DIFFUSE", {{car.Object("L", {paint.Get()}), ""}}));
    // Both items reach the same paint through different objects. The behaviour keeps one handle
    // for it, so the colour is set once per change and not once per item.
    colour.AddItem(car.Item("Right", "DIFFUSE", {{car.Object("R", {paint.Get()}), ""}}));
    ASSERT_TRUE(colour.Initialize(&car.owner));
    ASSERT_EQ(colour.GetHandles(0).size(), 1u);
    BehaviourInputVehicle input;
    input.DiffuseColor[0] = 0.25f;
    colour.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(paint.Get(), 0x7B73FD5Eu).x, 0.25f);
    Mark(car.Store(), colour.GetHandles(0).front());
    // Only the specular colour changes while the diffuse stays at 0.25, so the mark has to
    // survive.
    input.SpecularColor[1] = 0.5f;
    colour.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(paint.Get(), 0x7B73FD5Eu).x, -5.0f);
    // After Reset the next differing input writes again.
    colour.Reset();
    colour.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(paint.Get(), 0x7B73FD5Eu).x, 0.25f);
}

TEST(DynamicParamBehaviour, LightingIsWrittenWhenItsCounterMoves)
{
    Car car;
    const uint32_t levelsMax = 0x0A393C63u, toneMapper = 0x7C227760u, dirtColour = 0x3AA1DE63u;
    auto chassis = surfacetest::MakeMaterial(
        "Chassis", {{levelsMax, {0, 0, 0, 0}}, {toneMapper, {0, 0, 0, 0}}, {dirtColour, {0, 0, 0, 0}}});
    auto glass = surfacetest::MakeMaterial("Glass", {{levelsMax, {0, 0, 0, 0}}, {dirtColour, {0, 0, 0, 0}}});
    DynamicParamBehaviour lighting;
    lighting.AddItem(car.Item("Chassis", "CHASSIS_LIGHING_PARAM", {{car.Object("C", {chassis.Get()}), ""}}));
    // This item carries no tag, so it gets the dirt entries but none of the chassis vectors.
    lighting.AddItem(car.Item("Other", "", {{car.Object("G", {glass.Get()}), ""}}));
    ASSERT_TRUE(lighting.Initialize(&car.owner));
    RenderLib::VehicleLightingParameter record;
    // Two fields of the record share one vector: the ambient maximum goes to x and the specular
    // maximum to w.
    record.Chassis.Ambient.Maximum_Level = 0.7f;
    record.Chassis.Specular.Maximum = 1.5f;
    // The pair is swapped on its way to the material: the gain of 2 arrives in x and the fader of
    // 0.25 in y.
    record.Chassis.EnvToneMapper = {0.25f, 2.0f}; // fader, gain
    // Alpha 0x80 is 128, so red becomes 1 x 2 x 128/255, about 1.004, and may exceed one. The
    // alpha itself is passed on unscaled as 128/255.
    record.Dirt.Mud.Color = ZUN::GColor::FromARGB(0x80FF0000u);
    record.ChangeCounter = 3;
    BehaviourInputVehicle input;
    input.VehicleLighting = &record;
    lighting.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(chassis.Get(), levelsMax).x, 0.7f);
    EXPECT_FLOAT_EQ(car.Pending(chassis.Get(), levelsMax).w, 1.5f);
    EXPECT_FLOAT_EQ(car.Pending(chassis.Get(), toneMapper).x, 2.0f);
    EXPECT_FLOAT_EQ(car.Pending(chassis.Get(), toneMapper).y, 0.25f);
    // Every item gets the dirt entries; the vehicle's colour is scaled by 2 x alpha / 255.
    EXPECT_FLOAT_EQ(car.Pending(glass.Get(), dirtColour).x, 2.0f * 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(car.Pending(glass.Get(), dirtColour).w, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(car.Pending(glass.Get(), levelsMax).x, -9.0f) << "untagged: no class vectors";
    // The same counter writes nothing, even with new values; Reset writes again.
    record.Chassis.Ambient.Maximum_Level = 0.1f;
    // The counter is still 3. Whoever changes the record must also move its counter, or the new
    // values stay unseen until a Reset.
    lighting.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(chassis.Get(), levelsMax).x, 0.7f);
    lighting.Reset();
    lighting.Update(&input);
    EXPECT_FLOAT_EQ(car.Pending(chassis.Get(), levelsMax).x, 0.1f);
}
