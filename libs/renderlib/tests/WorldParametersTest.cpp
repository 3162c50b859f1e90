// The environment's values on the materials of the world's objects: each group of objects
// gets its own values at the synchronisation, the cockpit view takes the cockpit's shadow,
// switching the world off restores the scaled values, objects taken back are let go, the
// particles take their shadow and the source world's grass and trees their wind.
#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/World.h"

using namespace RenderLib;
using ZUN::Graphics::ParamSemantic;

namespace {

ParamSemantic S(uint32_t id) { return ParamSemantic::FromId(id); }

// The result starts at -1, a value no test here expects, so a lookup that writes nothing cannot
// pass for a match.
float ParamFloat(const ZUN::Material* m, uint32_t id)
{
    float v = -1.0f;
    m->FindFloatParam(S(id), &v);
    return v;
}

// As in ParamFloat, components of -1 mark a lookup that wrote nothing.
ZUN::GVector4 ParamVector(const ZUN::Material* m, uint32_t id)
{
    ZUN::GVector4 v{-1, -1, -1, -1};
    m->FindVector4Param(S(id), &v);
    return v;
}

// Sorts the test's objects by category: "Track" falls in the static group, "Car" in the dynamic
// one, and another category in neither. Tests add objects, hand them over through View(), change
// m_env, then apply it and read the materials back.
class WorldParametersFixture : public TWorldFixture<> {
protected:
    void SetUp() override
    {
        // The base must run first, because it creates and attaches the m_world used below.
        TWorldFixture::SetUp();
        ASSERT_EQ(m_world->Initialize(), 1);
        // Made as the configuration loader makes it: the world destroys it the same way.
        auto* configuration =
            static_cast<sWorldXmlConfigXML*>(sWorldXmlConfigXML::GetMetaClass()->GetInstancer()->Create());
        ASSERT_NE(configuration, nullptr);
        // The categories go in before the hand-over, since the configuration belongs to the world
        // afterwards.
        configuration->StaticZUNCategories.PushBack("Track");
        configuration->DynamicZUNCategories.PushBack("Car");
        m_world->TakeConfiguration(configuration);
        m_env = SceneEnvSettings::Create();
        m_world->SetSceneEnvSettings(m_env);
    }
    void TearDown() override
    {
        // Order matters. The world gives the objects back while the list still names them, then
        // the list drops them, and last the base compares the live render object count with the
        // one taken at the start. Objects still in m_objects at that point would count as leaked,
        // as the member itself is destroyed later.
        m_world->RemoveResources(View());
        m_objects.RemoveAll();
        TWorldFixture::TearDown();
    }
    // An object of the category drawing one mesh with the material (the list holds it).
    ZUN::CObject3d* Add(const char* category, ZUN::Material* material)
    {
        // A null category leaves the object without one. The returned pointer is borrowed: it is
        // good while m_objects holds the object.
        auto* object = new ZUN::CObject3d();
        if (category) SetObjectCategory(object, category);
        object->AddMesh(new ZUN::CMesh(material));
        m_objects.Add(object);
        return object;
    }
    WorldResources View()
    {
        WorldResources r;
        // Points at the list itself, not at a copy, so each call offers or takes back whatever the
        // list holds at that moment.
        r.objects = &m_objects;
        return r;
    }
    // The values the environment gives reach the materials at the next synchronisation.
    void ApplyAndSynchronise()
    {
        // The values are set before the world is switched on, so the first enabled frame already
        // has them to hand out.
        m_world->ApplyEnvironment();
        m_world->SetEnabledAll(ZUN::kWorldAll);
        Frame();
        Frame();
    }

    // Stays reachable after the world has been given it, so that a test can change values and have
    // the next ApplyEnvironment read them.
    SceneEnvSettings* m_env = nullptr;
    ZUN::TManager<ZUN::CObject3d> m_objects;
};

} // namespace

TEST_F(WorldParametersFixture, EachGroupOfObjectsGetsItsOwnValuesAtTheSynchronisation)
{
    // Differs from the shadow and reflection values set below, so an untouched parameter can be
    // told from a written one.
    const float start = 0.5f;
    const ZUN::GVector4 startColour{0.5f, 0.5f, 0.5f, 0.25f};
    ZUN::TRef<ZUN::Material> car(new ZUN::Material()), track(new ZUN::Material()), tree(new ZUN::Material());
    // Sizes are in bytes: 4 for one float, 16 for a vector of four.
    for (ZUN::Material* m : {car.Get(), track.Get(), tree.Get()}) {
        m->AddParam(S(kParamShadowIntensity), 4, &start);
        m->AddParam(S(kParamAmbientColor), 16, &startColour);
        m->AddParam(S(kParamReflectionAmount), 4, &start);
    }
    car->AddResourceSlot(S(kParamEnvironmentMap));
    Add("Car", car.Get());
    Add("Track", track.Get());
    Add("Tree", tree.Get());
    ASSERT_EQ(m_world->TransferResources(View()), 1);

    // Intensities are bytes scaled by 255: 51 gives 0.2 for the track, 102 gives 0.4 for the car,
    // and 204 gives 0.8 for the car in the cockpit view.
    m_env->m_sShadowSettings.ShadowColorIntensity = 51;
    m_env->m_VehicleLighting.Shadow.Intensity = 102;
    m_env->m_CockpitLighting.Shadow.Intensity = 204;
    m_env->m_sDynamicReflection.fReflectionAmount = 0.75f;
    // The colour's third component arrives as the vector's x and its first as z: {0, 0, 255, 0}
    // reaches the car as x = 1, z = 0, and {255, 0, 0, 0} reaches the track as z = 1.
    m_env->m_LightSources.Dynamic.AmbientColor = ZUN::GColor{0, 0, 255, 0};
    m_env->AmbientForStatics = ZUN::GColor{255, 0, 0, 0};
    ApplyAndSynchronise();

    EXPECT_FLOAT_EQ(ParamFloat(car.Get(), kParamShadowIntensity), 0.4f);
    EXPECT_FLOAT_EQ(ParamFloat(track.Get(), kParamShadowIntensity), 0.2f);
    // An object of neither group takes only the values of every object.
    EXPECT_EQ(ParamFloat(tree.Get(), kParamShadowIntensity), start);
    for (ZUN::Material* m : {car.Get(), track.Get(), tree.Get()})
        EXPECT_EQ(ParamFloat(m, kParamReflectionAmount), 0.75f);
    // The light colours keep the material's own fourth component.
    const ZUN::GVector4 carColour = ParamVector(car.Get(), kParamAmbientColor);
    EXPECT_EQ(carColour.x, 1.0f);
    EXPECT_EQ(carColour.z, 0.0f);
    EXPECT_EQ(carColour.w, 0.25f);
    EXPECT_EQ(ParamVector(track.Get(), kParamAmbientColor).z, 1.0f);
    // The dynamic objects reflect the world's environment map.
    EXPECT_EQ(car->GetResource(S(kParamEnvironmentMap)), m_targets->GetTarget(kTargetEnvCube));

    // In the cockpit view the car's shadow comes from the cockpit record.
    m_world->SetCockpitLighting(true);
    // Changing the view shows on the materials after another apply and frame. The track stays at
    // 0.2, as the cockpit record concerns the dynamic group.
    m_world->ApplyEnvironment();
    Frame();
    EXPECT_FLOAT_EQ(ParamFloat(car.Get(), kParamShadowIntensity), 0.8f);
    EXPECT_FLOAT_EQ(ParamFloat(track.Get(), kParamShadowIntensity), 0.2f);
}

TEST_F(WorldParametersFixture, EnvStaticObjectsKeepTheirOwnEnvironmentMap)
{
    ZUN::TRef<ZUN::Material> own(new ZUN::Material()), shared(new ZUN::Material());
    for (ZUN::Material* m : {own.Get(), shared.Get()}) m->AddResourceSlot(S(kParamEnvironmentMap));
    ZUN::CObject3d* pinned = Add("Car", own.Get());
    // Both cars are in the dynamic group and have an empty slot, so this property alone accounts
    // for one slot staying null while the other is filled.
    pinned->SetProperty("EnvStatic", ZUN::GVariant::FromText("1"));
    Add("Car", shared.Get());
    m_world->TransferResources(View());
    ApplyAndSynchronise();
    EXPECT_EQ(own->GetResource(S(kParamEnvironmentMap)), nullptr);
    EXPECT_NE(shared->GetResource(S(kParamEnvironmentMap)), nullptr);
    // Without the binding flag the map is not handed on again.
    const MaterialSettingEntry* entry =
        m_world->GetMaterialSettings().Find(MaterialSettingEntry::kDynamic, S(kParamEnvironmentMap));
    ASSERT_NE(entry, nullptr);
    // Emptied by hand, so that a map found here after the next apply could only have been handed
    // on by it.
    static_cast<MaterialResourceSetter*>(entry->GetSetter())->SetResource(nullptr);
    m_world->SetEnvMapBinding(false);
    m_world->ApplyEnvironment();
    EXPECT_EQ(static_cast<MaterialResourceSetter*>(entry->GetSetter())->GetResource(), nullptr);
}

TEST_F(WorldParametersFixture, SwitchingTheWorldOffRestoresTheScaledValues)
{
    const float paint = 0.8f;
    ZUN::TRef<ZUN::Material> track(new ZUN::Material());
    track->AddParam(S(kParamVertexPaint), 4, &paint);
    Add("Track", track.Get());
    m_world->TransferResources(View());
    // The multiplier scales the material's own value: 0.8 * 0.5 = 0.4. Switching off must bring
    // back 0.8, not leave the product.
    m_env->m_sStaticParamMultipliers.fVertexPaintMultiplier = 0.5f;
    ApplyAndSynchronise();
    EXPECT_FLOAT_EQ(ParamFloat(track.Get(), kParamVertexPaint), 0.4f);
    m_world->SetEnabledAll(ZUN::kWorldDisabled);
    // The restoring is checked after a frame has run with the world disabled.
    Frame();
    EXPECT_FLOAT_EQ(ParamFloat(track.Get(), kParamVertexPaint), 0.8f);
}

TEST_F(WorldParametersFixture, ObjectsTakenBackAreLetGo)
{
    const float start = 0.5f;
    ZUN::TRef<ZUN::Material> car(new ZUN::Material());
    car->AddParam(S(kParamShadowIntensity), 4, &start);
    // Counts the test's own reference; `held` below adds what the object's mesh takes. The world's
    // share is then exactly one more.
    const int32_t before = car->GetRefCount();
    Add("Car", car.Get());
    const int32_t held = car->GetRefCount();
    m_world->TransferResources(View());
    const MaterialSettingEntry* entry =
        m_world->GetMaterialSettings().Find(MaterialSettingEntry::kDynamic, S(kParamShadowIntensity));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->CountOf(car.Get()), 1);
    EXPECT_EQ(car->GetRefCount(), held + 1);
    // Offered again, the object is already the world's: nothing is counted twice.
    m_world->TransferResources(View());
    EXPECT_EQ(entry->CountOf(car.Get()), 1);
    m_world->RemoveResources(View());
    // The entry lets go at once, without a frame. The full count returns to `before` after the
    // list has dropped the object too.
    EXPECT_EQ(entry->CountOf(car.Get()), 0);
    m_objects.RemoveAll();
    Frame();
    EXPECT_EQ(car->GetRefCount(), before);
}

TEST_F(WorldParametersFixture, ParticlesTakeTheirShadowIntensity)
{
    auto* particles = new ZUN::CParticleSystem();
    particles->CreateParticleMaterial();
    // Has no material: applying the environment must pass over it and not create one.
    auto* bare = new ZUN::CParticleSystem();
    m_objects.Add(particles);
    m_objects.Add(bare);
    m_world->TransferResources(View());
    m_env->m_sShadowSettings.ParticlesShadowColorIntensity = 153;
    // No frame is needed here: the particle material has 153 / 255 = 0.6 as soon as the
    // environment is applied.
    m_world->ApplyEnvironment();
    EXPECT_FLOAT_EQ(particles->GetParticleMaterial()->GetShadowIntensity(), 0.6f);
    EXPECT_EQ(bare->GetParticleMaterial(), nullptr);
}

TEST_F(WorldParametersFixture, GrassAndTreesOfTheSourceWorldSwayWithTheWind)
{
    const ParamSemantic grass("g_v2GrassWindData"), wind("g_v2WindData"), trees("g_v2TreeWindData");
    auto* source = MemNew<ZUN::CWorld>();
    // The test's own reference keeps the source world and its materials readable until the Release
    // at the end.
    ZUN::ObjectRef::AddRef(source);
    auto* meadow = new ZUN::Material();
    // Each wind parameter is 8 bytes, a pair of floats: flex first, then speed. The meadow has one
    // declared as known and one as unknown, so both ways of storing are covered.
    meadow->AddParam(grass, 8);
    meadow->AddUnknownParam(wind, 8);
    auto* forest = new ZUN::Material();
    forest->AddUnknownParam(trees, 8);
    auto* rock = new ZUN::Material();
    for (ZUN::Material* m : {meadow, forest, rock}) source->GetMaterialManager().Add(m);
    m_env->WindSettings.GrassFlex = 0.25f;
    m_env->WindSettings.GrassSpeed = 2.0f;
    m_env->WindSettings.TreeFlex = 0.125f;
    m_env->WindSettings.TreeSpeed = 0.5f;
    // Without a source world there is nothing to sway.
    m_world->ApplyEnvironment();
    // Starts at -1 so that the 0 expected below must have been read from the material.
    float pair[2] = {-1.0f, -1.0f};
    ASSERT_TRUE(meadow->GetParamRaw(grass, pair, 8));
    EXPECT_EQ(pair[0], 0.0f);
    m_world->SetSourceWorld(source);
    m_world->ApplyEnvironment();
    ASSERT_TRUE(meadow->GetParamRaw(grass, pair, 8));
    EXPECT_EQ(pair[0], 0.25f);
    EXPECT_EQ(pair[1], 2.0f);
    ASSERT_TRUE(meadow->GetUnknownParamRaw(wind, pair, 8));
    EXPECT_EQ(pair[0], 0.25f);
    EXPECT_EQ(pair[1], 2.0f);
    ASSERT_TRUE(forest->GetUnknownParamRaw(trees, pair, 8));
    EXPECT_EQ(pair[0], 0.125f);
    EXPECT_EQ(pair[1], 0.5f);
    // A material without wind parameters is not given any.
    EXPECT_FALSE(rock->HasParam(grass) || rock->HasUnknownParam(trees));
    // The world lets go of the source world before the test drops its own reference.
    m_world->SetSourceWorld(nullptr);
    ZUN::ObjectRef::Release(source);
}
