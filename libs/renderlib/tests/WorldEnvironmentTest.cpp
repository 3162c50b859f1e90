// What the world does with its environment, its camera cuts and its free camera: a reset
// applies the environment once and restarts the scenes' motion blur, a cut drops the
// frame-rate recovery and restarts every scene, the flying free camera gives the eye, the
// light for statics gives its direction, and the foliage detail switch reaches the source
// world's level-of-detail models.
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/afx/MotionBlurRenderSection.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Light.h"

using namespace RenderLib;

class WorldEnvironmentFixture : public TWorldFixture<> {
protected:
    // A scene whose only entry is a motion-blur section, added to the world.
    MotionBlurRenderSection* SceneWithMotionBlur(const char* name)
    {
        auto* blur = dynamic_cast<MotionBlurRenderSection*>(
            CreateRenderSectionById(kSectionAfxMotionBlur, kPlugInNone, kSorterNone, kReflectionNone));
        EXPECT_NE(nullptr, blur);
        if (!blur) return nullptr;
        blur->SetName(name);
        m_world->AttachRenderSection("Effects", blur);
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        entries.EmplaceBack(blur, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
        auto* scene = MemNew<CDefaultWorldScene>();
        scene->SetName(name);
        m_world->AddScene(scene, entries, nullptr);
        return blur;
    }
    static ZUN::GMatrix Placed(const ZUN::GVector3& z, const ZUN::GVector3& at)
    {
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetZAxis(z);
        m.SetTranslation(at);
        return m;
    }
};

TEST_F(WorldEnvironmentFixture, MembersStartAtTheirDefaults)
{
    EXPECT_FLOAT_EQ(0.1f, m_world->GetReflectionPerturbationScale());
    EXPECT_EQ(1.0f, m_world->GetSkyboxFactor());
    EXPECT_FALSE(m_world->IsCockpitLighting());
    EXPECT_TRUE(m_world->IsEnvMapBinding());
    EXPECT_EQ(0u, m_world->GetEnvironmentApplicationCount());
    EXPECT_STREQ("", m_world->GetProbeName());
    const Base3dWorld::EngrabberData& eye = m_world->GetEngrabberData();
    for (const ZUN::GVector3* v : {&eye.Position, &eye.Direction, &eye.Interest}) {
        EXPECT_EQ(0.0f, v->x);
        EXPECT_EQ(0.0f, v->y);
        EXPECT_EQ(0.0f, v->z);
    }
    EXPECT_EQ(0.0f, eye.DegFocal);
    EXPECT_EQ(0.0f, eye.RadFocal);
}

TEST_F(WorldEnvironmentFixture, TheEyeDataAreReflectedUnderTheirOwnName)
{
    ZUN::Metadata::Class* eye = ZUN::Metadata::FindClass("Base3DWorld_EngrabberData");
    ASSERT_NE(nullptr, eye);
    EXPECT_EQ(eye, Base3dWorld::EngrabberData::GetMetaClass());
    const char* names[] = {"Position", "Direction", "Interest", "DegFocal", "RadFocal"};
    ASSERT_EQ(std::size(names), eye->GetPropertyCount());
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_STREQ(names[i], eye->GetPropertyAt(i)->szName) << i;
}

TEST_F(WorldEnvironmentFixture, EveryResetAppliesTheEnvironmentOnceAndRestartsTheMotionBlur)
{
    MotionBlurRenderSection* blur = SceneWithMotionBlur("Main");
    ASSERT_NE(nullptr, blur);
    Frame();
    EXPECT_EQ(0u, m_world->GetEnvironmentApplicationCount()) << "nothing is applied while rendering is off";
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(1u, m_world->GetResetCount());
    EXPECT_EQ(1u, m_world->GetEnvironmentApplicationCount()) << "switching rendering on applies it";
    Frame();
    EXPECT_EQ(1u, m_world->GetEnvironmentApplicationCount());
    EXPECT_FALSE(blur->GetEffectObject()->IsResetPending());

    m_world->Reset();
    EXPECT_EQ(2u, m_world->GetEnvironmentApplicationCount());
    EXPECT_TRUE(blur->GetEffectObject()->IsResetPending());

    m_world->RequestReset();
    Frame();
    EXPECT_EQ(3u, m_world->GetEnvironmentApplicationCount());
    EXPECT_EQ(3u, m_world->GetResetCount());
}

TEST_F(WorldEnvironmentFixture, ApplyingTheEnvironmentSetsTheDevicesShadowFading)
{
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    m_world->ApplyEnvironment();
    EXPECT_EQ(1u, m_world->GetEnvironmentApplicationCount()) << "counted without an environment too";
    EXPECT_EQ(0.0f, device->GetDynamicShadowFadingParams().x);
    auto* env = SceneEnvSettings::Create();
    env->m_sShadowSettings.m_dynamicShadowFadingParams[0] = 90.0f;
    env->m_sShadowSettings.m_dynamicShadowFadingParams[1] = 15.0f;
    m_world->SetSceneEnvSettings(env);
    m_world->ApplyEnvironment();
    EXPECT_EQ(90.0f, device->GetDynamicShadowFadingParams().x);
    EXPECT_EQ(15.0f, device->GetDynamicShadowFadingParams().y);
    // The effects' "ShadowFading" takes them: from 90 m along the view out over 15 m. A fade
    // over no distance, or one that is no number, is none, and a start that is no number 0.
    const struct {
        float start, length, wantStart, wantLength;
    } cases[] = {{90.0f, 15.0f, 90.0f, 15.0f},
                 {40.0f, 0.0f, 40.0f, 0.0f},
                 {40.0f, -5.0f, 40.0f, 0.0f},
                 {std::nanf(""), std::nanf(""), 0.0f, 0.0f},
                 {10.0f, std::numeric_limits<float>::infinity(), 10.0f, 0.0f}};
    for (const auto& c : cases) {
        env->m_sShadowSettings.m_dynamicShadowFadingParams[0] = c.start;
        env->m_sShadowSettings.m_dynamicShadowFadingParams[1] = c.length;
        m_world->ApplyEnvironment();
        float fading[4] = {-1, -1, -1, -1};
        device->WriteEngineValue(ZUN::eEngineValue::kShadowFading, 1, reinterpret_cast<uint8_t*>(fading));
        EXPECT_EQ(c.wantStart, fading[0]) << c.start << " over " << c.length;
        EXPECT_EQ(c.wantLength, fading[1]) << c.start << " over " << c.length;
        EXPECT_EQ(0.0f, fading[2]);
    }
}

TEST_F(WorldEnvironmentFixture, ACameraCutDropsTheRecoveryAndRestartsEveryScene)
{
    auto* env = SceneEnvSettings::Create();
    env->FramerateRecovery.Enabled = true;
    m_world->SetSceneEnvSettings(env);
    MotionBlurRenderSection* blurs[] = {SceneWithMotionBlur("Main"), SceneWithMotionBlur("Mirror")};
    ASSERT_TRUE(blurs[0] && blurs[1]);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    for (int i = 0; i < 2; ++i) {
        m_engine->GetRenderDevice()->SetTimes(0.0f, 0.1f);
        Frame();
    }
    ASSERT_LT(0.0f, m_world->GetRecoveryLevel());
    for (MotionBlurRenderSection* blur : blurs) {
        ASSERT_FALSE(blur->GetEffectObject()->IsResetPending());
        ASSERT_FALSE(blur->GetResetFlag());
    }

    m_world->OnCameraCut();
    EXPECT_EQ(0.0f, m_world->GetRecoveryLevel());
    for (MotionBlurRenderSection* blur : blurs) EXPECT_TRUE(blur->GetEffectObject()->IsResetPending());
    // The scenes hand the reset to their sections at the next synchronisation.
    m_engine->GetRenderDevice()->SetTimes(0.0f, 0.01f);
    Frame();
    for (MotionBlurRenderSection* blur : blurs) EXPECT_TRUE(blur->GetResetFlag());
}

// The free camera's world matrix becomes the eye while it flies; the current camera's
// vertical field of view gives the focal angles.
TEST_F(WorldEnvironmentFixture, TheFlyingFreeCameraGivesTheEye)
{
    GiveFreeCameraItsMap(*m_engine, *m_world);
    auto* camera = new ZUN::CCamera();
    // The test holds the camera while the cases take it from the world and give it back.
    const ZUN::TRef<ZUN::CCamera> held(camera);
    camera->SetProjection(0.5f, 16.0f / 9.0f, 0.1f, 100.0f);
    m_world->SetCurrentCamera(camera);
    WorldFreeCamera& free = m_world->GetFreeCamera();
    free.SetWorldMatrix(Placed({0.0f, 0.6f, 0.8f}, {10.0f, 2.0f, -3.0f}));

    const struct {
        const char* what;
        bool enabled;
        bool withCamera;
        bool eyeTaken;
    } cases[] = {
        {"switched off, as the game leaves it", false, true, false},
        {"switched on without a camera to take over", true, false, false},
        {"switched on and flying", true, true, true},
    };
    for (const auto& c : cases) {
        free.SetEnabled(c.enabled);
        m_world->SetCurrentCamera(c.withCamera ? camera : nullptr);
        m_world->Update(0.0f, 0.02f);
        EXPECT_EQ(c.eyeTaken, free.IsActive()) << c.what;
        const Base3dWorld::EngrabberData& eye = m_world->GetEngrabberData();
        if (!c.eyeTaken) {
            EXPECT_EQ(0.0f, eye.Position.x) << c.what;
            EXPECT_EQ(0.0f, eye.DegFocal) << c.what;
            continue;
        }
        EXPECT_EQ(10.0f, eye.Position.x);
        EXPECT_EQ(2.0f, eye.Position.y);
        EXPECT_EQ(-3.0f, eye.Position.z);
        EXPECT_EQ(0.0f, eye.Direction.x);
        EXPECT_FLOAT_EQ(0.6f, eye.Direction.y);
        EXPECT_FLOAT_EQ(0.8f, eye.Direction.z);
        EXPECT_FLOAT_EQ(10.0f, eye.Interest.x);
        EXPECT_FLOAT_EQ(2.6f, eye.Interest.y);
        EXPECT_FLOAT_EQ(-2.2f, eye.Interest.z);
        EXPECT_FLOAT_EQ(0.5f, eye.RadFocal);
        EXPECT_FLOAT_EQ(0.5f * 180.0f / 3.14159265f, eye.DegFocal);
    }

    // Once it stops flying the last eye stays.
    free.SetEnabled(false);
    free.SetWorldMatrix(Placed({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    m_world->Update(0.0f, 0.02f);
    EXPECT_EQ(10.0f, m_world->GetEngrabberData().Position.x);
    m_world->SetCurrentCamera(nullptr);
}

TEST_F(WorldEnvironmentFixture, TheStaticsLightDirectionIsTheThirdAxisOfItsLocalMatrix)
{
    EXPECT_EQ(0.0f, m_world->GetStaticsLightDirection().y) << "no light for statics";
    auto* statics = new ZUN::CLight(ZUN::kClassDirectionalLight);
    auto* dynamics = new ZUN::CLight(ZUN::kClassDirectionalLight);
    statics->SetLocalMatrix(Placed({0.0f, -0.8f, 0.6f}, {5.0f, 50.0f, 5.0f}));
    dynamics->SetLocalMatrix(Placed({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    // A parent turns the world matrix; the local one is what counts.
    auto* parent = new ZUN::CObject3d();
    parent->SetLocalMatrix(Placed({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    parent->AddChild(statics);
    m_world->SetConfiguredLights(statics, dynamics, nullptr);
    const ZUN::GVector3 d = m_world->GetStaticsLightDirection();
    EXPECT_EQ(0.0f, d.x);
    EXPECT_FLOAT_EQ(-0.8f, d.y);
    EXPECT_FLOAT_EQ(0.6f, d.z);
    m_world->SetConfiguredLights(nullptr, nullptr, nullptr);
    ZUN::ObjectRef::AddRef(parent);
    ZUN::ObjectRef::Release(parent);
}

// High detail lets every level-of-detail model of the source world follow the distance;
// low detail holds them at their nearest level. Foliage keeps its instancing set-up.
TEST_F(WorldEnvironmentFixture, FoliageDetailReachesTheSourceWorldsModels)
{
    auto* source = MemNew<ZUN::CWorld>();
    ZUN::ObjectRef::AddRef(source);
    auto* lod = new ZUN::CLODModel3d();
    auto* trees = new ZUN::CInstancingLODModel3d();
    auto* rocks = new ZUN::CInstancingLODModel3d();
    auto* bushes = new ZUN::CInstancingLODModel3d();
    trees->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText("Foliage"));
    bushes->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText("foliage"));
    for (ZUN::CObject3d* o : std::initializer_list<ZUN::CObject3d*>{lod, trees, rocks, bushes})
        source->GetObjectManager().Add(o);
    m_world->SetSourceWorld(source);

    using Config = ZUN::CInstancingLODModel3d::Config;
    auto same = [](const Config& a, const Config& b) {
        return a.m_bFirstSwitch == b.m_bFirstSwitch && a.m_iLevel == b.m_iLevel && a.m_bSecondSwitch == b.m_bSecondSwitch;
    };
    const Config loaded{1, 7, 1};
    const struct {
        bool high;
        int32_t lodLevel;
        Config changed;
    } cases[] = {
        {false, 0, {1, 0, 0}},
        {true, ZUN::CLODModel3d::kAutomaticLOD, {0, 7, 0}},
    };
    for (const auto& c : cases) {
        for (ZUN::CInstancingLODModel3d* m : {trees, rocks, bushes}) *m->GetConfig() = loaded;
        lod->SetActiveLOD(3);
        m_world->SetFoliageDetail(c.high);
        EXPECT_EQ(c.lodLevel, lod->GetActiveLOD()) << c.high;
        EXPECT_TRUE(same(loaded, *trees->GetConfig())) << "foliage keeps its set-up, high " << c.high;
        EXPECT_TRUE(same(c.changed, *rocks->GetConfig())) << c.high;
        // The category is compared by its exact text.
        EXPECT_TRUE(same(c.changed, *bushes->GetConfig())) << c.high;
    }
    m_world->SetSourceWorld(nullptr);
    ZUN::ObjectRef::Release(source);
}

TEST_F(WorldEnvironmentFixture, FoliageDetailWithoutASourceWorldChangesNothing)
{
    auto* rocks = new ZUN::CInstancingLODModel3d();
    m_world->GetObjectManager().Add(rocks);
    m_world->SetFoliageDetail(false);
    EXPECT_EQ(1, rocks->GetConfig()->m_bFirstSwitch);
    EXPECT_EQ(-1, rocks->GetConfig()->m_iLevel);
    m_world->GetObjectManager().Remove(rocks);
}

TEST_F(WorldEnvironmentFixture, TheConfigurationFileIsTheDefaultUntilTheConfigurationGoes)
{
    EXPECT_EQ("WorldDefaultConfiguration.xml", m_world->GetConfigurationFile());
    m_world->ReleaseConfiguration();
    EXPECT_EQ("", m_world->GetConfigurationFile());
}

// A cleared world keeps its command managers but has lost its main command; attaching it
// again posts no second one.
TEST_F(WorldEnvironmentFixture, AttachingAClearedWorldPostsNoNewMainCommand)
{
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    ThreadCommandManager* commands = m_world->GetWorldCommandManager();
    ASSERT_EQ(1u, commands->GetPersistentCount());
    m_world->Clear();
    Frame();
    ASSERT_EQ(0u, commands->GetPersistentCount());
    const size_t posted = commands->GetPostedCount();
    EXPECT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
    EXPECT_EQ(commands, m_world->GetWorldCommandManager());
    EXPECT_EQ(posted, commands->GetPostedCount());
    Frame();
    EXPECT_EQ(0u, commands->GetPersistentCount());
}

// The environment's records reach the lights and the device: colour, intensity and a frame
// whose third axis is the normalised direction (a vertical light still points along it).
TEST_F(WorldEnvironmentFixture, ApplyingTheEnvironmentSetsTheLightsAndTheDevice)
{
    auto* env = SceneEnvSettings::Create();
    env->LightForStatics = {false, {0.0f, -3.0f, 4.0f}, 2.5f, {200, 100, 50, 255}};
    env->LightForDynamics = {false, {0.0f, -2.0f, 0.0f}, 0.5f, {10, 20, 30, 40}};
    env->GlobalAmbient = {false, ZUN::GColor::FromARGB(0x003366FFu)};
    env->AmbientForStaticsLowRes = ZUN::GColor::FromARGB(0xFFFF0033u);
    env->DiffuseForStaticsLowRes = ZUN::GColor::FromARGB(0x0000FF00u);
    m_world->SetSceneEnvSettings(env);
    auto* statics = new ZUN::CLight(ZUN::kClassDirectionalLight);
    auto* dynamics = new ZUN::CLight(ZUN::kClassDirectionalLight);
    auto* ambient = new ZUN::CLight(ZUN::kClassAmbientLight);
    m_world->SetConfiguredLights(statics, dynamics, ambient);
    m_world->ApplyEnvironment();

    const struct {
        ZUN::CLight* light;
        ZUN::GColor colour;
        float intensity;
        ZUN::GVector3 axis;
    } lights[] = {
        {statics, {200, 100, 50, 255}, 2.5f, {0.0f, -0.6f, 0.8f}},
        {dynamics, {10, 20, 30, 40}, 0.5f, {0.0f, -1.0f, 0.0f}},
    };
    for (const auto& l : lights) {
        EXPECT_TRUE(l.colour == l.light->GetColor());
        EXPECT_EQ(l.intensity, l.light->GetIntensity());
        const ZUN::GMatrix& m = l.light->GetLocalMatrix();
        EXPECT_NEAR(l.axis.x, m(2, 0), 1e-6f);
        EXPECT_NEAR(l.axis.y, m(2, 1), 1e-6f);
        EXPECT_NEAR(l.axis.z, m(2, 2), 1e-6f);
        // An orthonormal frame at the origin.
        const ZUN::GVector3 x{m(0, 0), m(0, 1), m(0, 2)}, y{m(1, 0), m(1, 1), m(1, 2)};
        EXPECT_NEAR(1.0f, x.Length(), 1e-6f);
        EXPECT_NEAR(1.0f, y.Length(), 1e-6f);
        EXPECT_NEAR(0.0f, x.Dot(l.axis), 1e-6f);
        EXPECT_NEAR(0.0f, y.Dot(l.axis), 1e-6f);
        EXPECT_EQ(0.0f, m(3, 0) + m(3, 1) + m(3, 2));
    }
    // The sloping light keeps its x axis level: it is built with the up vector.
    EXPECT_NEAR(0.0f, statics->GetLocalMatrix()(0, 1), 1e-6f);
    EXPECT_EQ(0x003366FFu, ambient->GetColor().ToARGB());
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    EXPECT_FLOAT_EQ(0.2f, device->GetGlobalAmbient().x);
    EXPECT_FLOAT_EQ(1.0f, device->GetGlobalAmbient().z);
    EXPECT_FLOAT_EQ(1.0f, device->GetLowResAmbient().x);
    EXPECT_FLOAT_EQ(0.2f, device->GetLowResAmbient().z);
    EXPECT_FLOAT_EQ(1.0f, device->GetLowResDiffuse().y);
    EXPECT_EQ(0.0f, device->GetLowResDiffuse().w);
    m_world->SetConfiguredLights(nullptr, nullptr, nullptr);
}

// The live lights go back into the records, unless the caller respects the records that are
// pinned; a reset therefore keeps a moved light where it is, and puts a pinned one back.
TEST_F(WorldEnvironmentFixture, LiveLightsGoBackIntoTheRecordsUnlessPinned)
{
    const struct {
        bool respect;
        bool pinned;
        bool copied;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        auto* env = SceneEnvSettings::Create();
        env->LightForStatics = {c.pinned, {0.0f, 0.0f, 1.0f}, 1.0f, {1, 1, 1, 1}};
        env->LightForDynamics = {c.pinned, {0.0f, 0.0f, 1.0f}, 1.0f, {1, 1, 1, 1}};
        env->GlobalAmbient = {c.pinned, {1, 1, 1, 1}};
        m_world->SetSceneEnvSettings(env);
        ZUN::CLight* lights[] = {new ZUN::CLight(ZUN::kClassDirectionalLight),
                                 new ZUN::CLight(ZUN::kClassDirectionalLight), new ZUN::CLight(ZUN::kClassAmbientLight)};
        for (ZUN::CLight* l : lights) {
            l->SetLocalMatrix(Placed({0.6f, 0.8f, 0.0f}, {0.0f, 0.0f, 0.0f}));
            l->SetIntensity(3.0f);
            l->SetColor({9, 8, 7, 6});
        }
        m_world->SetConfiguredLights(lights[0], lights[1], lights[2]);
        m_world->CopyLightsToEnvSettings(c.respect);
        for (const SceneEnvSettings::SLightSettings* r : {&env->LightForStatics, &env->LightForDynamics}) {
            EXPECT_EQ(c.copied ? 0.6f : 0.0f, r->Direction.x) << c.respect << c.pinned;
            EXPECT_EQ(c.copied ? 0.8f : 0.0f, r->Direction.y) << c.respect << c.pinned;
            EXPECT_EQ(c.copied ? 3.0f : 1.0f, r->Intensity) << c.respect << c.pinned;
            EXPECT_EQ(c.copied ? 9 : 1, r->Color.b) << c.respect << c.pinned;
        }
        EXPECT_EQ(c.copied ? 9 : 1, env->GlobalAmbient.GlobalAmbient.b) << c.respect << c.pinned;
        if (c.respect) {
            m_world->Reset();
            EXPECT_EQ(c.pinned ? 1.0f : 3.0f, lights[0]->GetIntensity()) << c.pinned;
            EXPECT_NEAR(c.pinned ? 0.0f : 0.6f, lights[0]->GetLocalMatrix()(2, 0), 1e-6f) << c.pinned;
        }
        m_world->SetConfiguredLights(nullptr, nullptr, nullptr);
    }
}

// A forced probe gives the device six colours, multiplier plus offset per direction, and
// clears the spherical-harmonics probes; without one the device keeps what it has.
TEST_F(WorldEnvironmentFixture, AForcedAmbientProbeReachesTheDeviceAtTheSynchronisation)
{
    auto* env = SceneEnvSettings::Create();
    AmbientLightProbe& forced = env->m_LightSources.Dynamic.ForcedProbes;
    forced.PositiveY = {0.5f, 0.25f, 2.0f};
    forced.PositiveYBias = {0.25f, 0.25f, 0.25f};
    forced.NegativeY = {0.1f, 0.2f, 0.3f};
    forced.NegativeYBias = {1.0f, 0.0f, -0.1f};
    forced.Sides = {3.0f, 4.0f, 5.0f};
    forced.SideBias = {-1.0f, -1.0f, -1.0f};
    m_world->SetSceneEnvSettings(env);
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    const ZUN::GVector4 probe[1] = {{1.0f, 2.0f, 3.0f, 4.0f}};
    device->SetLightProbes(probe, 1, 1.0f);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(1u, device->GetLightProbeCount()) << "nothing forced";
    EXPECT_EQ(0.0f, device->GetAmbientProbeColor(2).x);

    env->m_LightSources.Dynamic.ForceAmbientProbe = true;
    Frame();
    EXPECT_EQ(0u, device->GetLightProbeCount());
    const ZUN::GVector4 expected[6] = {{2.0f, 3.0f, 4.0f, 1.0f}, {2.0f, 3.0f, 4.0f, 1.0f}, {0.75f, 0.5f, 2.25f, 1.0f},
                                       {1.1f, 0.2f, 0.2f, 1.0f}, {2.0f, 3.0f, 4.0f, 1.0f}, {2.0f, 3.0f, 4.0f, 1.0f}};
    for (uint32_t i = 0; i < 6; ++i) {
        const ZUN::GVector4& c = device->GetAmbientProbeColor(i);
        EXPECT_FLOAT_EQ(expected[i].x, c.x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, c.y) << i;
        EXPECT_FLOAT_EQ(expected[i].z, c.z) << i;
        EXPECT_EQ(1.0f, c.w) << i;
    }
}

// The effects read the ambient probe's six colours ("AmbientProbe") as the world hands them,
// a colour that is no number or below black as black, and the probes' two intensity scales
// ("ProbeScales": the lights' for what the probes light, then the probes' own times the
// device's probe scale), headless as in the window.
TEST_F(WorldEnvironmentFixture, TheAmbientProbesColoursAndTheProbesScalesReachTheEffectsValues)
{
    auto* env = SceneEnvSettings::Create();
    LightSourceForDynamic& dynamic = env->m_LightSources.Dynamic;
    dynamic.ForceAmbientProbe = true;
    dynamic.ForcedProbes.PositiveY = {0.5f, 0.25f, 2.0f};
    dynamic.ForcedProbes.NegativeY = {std::nanf(""), -3.0f, 0.3f};
    dynamic.ForcedProbes.Sides = {0.8f, 0.9f, 1.0f};
    dynamic.ForcedProbes.m_SHLightsIntensityScaleRGB = {0.5f, 0.6f, std::nanf("")};
    dynamic.ForcedProbes.m_SHLightProbesIntensityScaleRGB = {2.0f, 3.0f, -4.0f};
    m_world->SetSceneEnvSettings(env);
    m_world->GetSHProbe().order = 1;
    m_world->GetSHProbe().coefficients[0] = {1.0f, 1.0f, 1.0f};
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    float colours[6][4] = {};
    device->WriteEngineValue(ZUN::eEngineValue::kAmbientProbe, 6, reinterpret_cast<uint8_t*>(colours));
    const float expected[6][3] = {{0.8f, 0.9f, 1.0f}, {0.8f, 0.9f, 1.0f}, {0.5f, 0.25f, 2.0f},
                                  {0.0f, 0.0f, 0.3f}, {0.8f, 0.9f, 1.0f}, {0.8f, 0.9f, 1.0f}};
    for (uint32_t i = 0; i < 6; ++i)
        for (uint32_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(expected[i][k], colours[i][k]) << i << " " << k;
    float scales[2][4] = {};
    device->WriteEngineValue(ZUN::eEngineValue::kProbeScales, 2, reinterpret_cast<uint8_t*>(scales));
    EXPECT_FLOAT_EQ(0.5f, scales[0][0]);
    EXPECT_FLOAT_EQ(0.6f, scales[0][1]);
    EXPECT_EQ(0.0f, scales[0][2]) << "no number";
    const float probeScale = device->GetLightProbeScale();
    EXPECT_FLOAT_EQ(2.0f * probeScale, scales[1][0]);
    EXPECT_FLOAT_EQ(3.0f * probeScale, scales[1][1]);
    EXPECT_EQ(0.0f, scales[1][2]) << "below none";
}

// With a forced probe the world's own spherical-harmonics probe is the one the device lights
// with, scaled by the forced record's two intensity scales.
TEST_F(WorldEnvironmentFixture, TheWorldsOwnProbeLightsWhenTheAmbientProbeIsForced)
{
    auto* env = SceneEnvSettings::Create();
    LightSourceForDynamic& dynamic = env->m_LightSources.Dynamic;
    dynamic.ForceAmbientProbe = true;
    dynamic.ForcedProbes.m_SHLightsIntensityScaleRGB = {0.5f, 0.6f, 0.7f};
    dynamic.ForcedProbes.m_SHLightProbesIntensityScaleRGB = {2.0f, 3.0f, 4.0f};
    m_world->SetSceneEnvSettings(env);
    ZUN::SHLightProbe& probe = m_world->GetSHProbe();
    EXPECT_EQ(0u, probe.order);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    EXPECT_EQ(0u, device->GetLightProbeCount()) << "no probe of its own";
    EXPECT_EQ(1.0f, device->GetSHLightsIntensityScale().x);

    probe.order = 2;
    for (uint32_t i = 0; i < 4; ++i) probe.coefficients[i] = {float(i), float(i) + 0.5f, -float(i)};
    Frame();
    ASSERT_EQ(4u, device->GetLightProbeCount());
    EXPECT_EQ(3.0f, device->GetLightProbe(3).x);
    EXPECT_EQ(3.5f, device->GetLightProbe(3).y);
    EXPECT_EQ(-3.0f, device->GetLightProbe(3).z);
    EXPECT_EQ(0.5f, device->GetSHLightsIntensityScale().x);
    EXPECT_EQ(4.0f, device->GetSHProbesIntensityScale().z);
    // The effects' "LightProbes" take the coefficients times the probes' intensity scale,
    // channel by channel (and the device's own probe scale, 1 here); past the probe's, 0.
    float values[9][4] = {};
    device->WriteEngineValue(ZUN::eEngineValue::kLightProbes, 9, reinterpret_cast<uint8_t*>(values));
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(2.0f * float(i), values[i][0]) << i;
        EXPECT_FLOAT_EQ(3.0f * (float(i) + 0.5f), values[i][1]) << i;
        EXPECT_FLOAT_EQ(-4.0f * float(i), values[i][2]) << i;
    }
    for (uint32_t i = 4; i < 9; ++i) EXPECT_EQ(0.0f, values[i][0]) << i;
}
