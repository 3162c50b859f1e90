// The dynamic reflection scene: the targets its params choose, the low-resolution texture
// cleared once, the depth inverter's blur and input, the reflection published for the frame,
// and a scene that could not initialise drawing nothing.
#include "libs/renderlib/scene/ReflectionScene.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"

using namespace RenderLib;

namespace {

// Drives a CReflectionScene through Initialize and Render, then checks its getters, its depth
// inverter's recorded inputs and the clears in the device's event log. SetUp builds engine,
// targets, world and environment settings in the order each needs the one before. Scene() creates
// and initialises a scene and leaves the outcome in m_ready. Render() starts a new frame first, so
// ClearsOf() counts the latest render alone. Tests change m_env between renders, and TearDown lets
// the scenes go before the world they were given.
class ReflectionSceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs for each test, but a repeated registration adds nothing, so calling it here
        // again is harmless.
        RegisterWorldConstructionKinds();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), RenderTargetSettings()));
        // The race asks for the best reflection's targets when its settings choose it.
        ASSERT_TRUE(m_targets->CreateBestReflectionTargets(nullptr));
        m_world = MemNew<Base3dWorld>();
        // The world is held by raw pointer, so the fixture takes its own reference here and gives
        // it back in TearDown.
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_env = SceneEnvSettings::Create();
        m_world->SetSceneEnvSettings(m_env);
    }
    void TearDown() override
    {
        // Scenes were initialised with the world and the engine's thread manager, so they detach
        // and are released while both still exist.
        for (CReflectionScene* s : m_scenes) {
            s->DetachFromWorld();
            ZUN::ObjectRef::Release(s);
        }
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        m_targets.reset();
    }
    CReflectionScene* Scene(const char* params, RenderTargetInterface* targets)
    {
        auto* scene = MemNew<CReflectionScene>();
        ZUN::ObjectRef::AddRef(scene);
        // Stored before Initialize runs, so a scene whose initialisation fails is still released
        // by TearDown.
        m_scenes.push_back(scene);
        // The outcome is not asserted here because one test wants a failure. Each call overwrites
        // m_ready, so check it before creating the next scene.
        m_ready = scene->Initialize(&m_device, m_engine->GetThreadManager(), targets, m_world, params);
        return scene;
    }
    // Clears of the frame whose first bound colour target is the texture.
    size_t ClearsOf(const ZUN::ITexture* texture) const
    {
        size_t n = 0;
        // A null texture matches no event and gives a count of 0. Matching goes by serial number,
        // which is what the event log records.
        for (const ZUN::RenderEvent& e : m_device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kClear && texture && e.targets[0] == texture->GetSerial()) ++n;
        return n;
    }
    void Render(CReflectionScene* scene)
    {
        m_device.BeginFrame();
        scene->Render(&m_device, 0.0f, 0.02f);
    }

    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    Base3dWorld* m_world = nullptr;
    SceneEnvSettings* m_env = nullptr;
    std::vector<CReflectionScene*> m_scenes;
    // This device is separate from the one the engine owns, so its log does not mix with the
    // engine's events.
    ZUN::CRenderDevice m_device;
    bool m_ready = false;
};

} // namespace

TEST_F(ReflectionSceneFixture, TheParamsChooseTheTargets)
{
    // The params match as a whole string and without regard to case: the three spellings of
    // BestReflection give mode 1 and targets 44 to 47. One extra letter, an empty string or null
    // gives mode 2 and targets 10 to 13.
    const struct {
        const char* params;
        uint32_t mode;
        uint32_t colour, lowRes, depth, depthColour;
    } cases[] = {
        {"BestReflection", 1, 44, 45, 46, 47}, {"bestreflection", 1, 44, 45, 46, 47},
        {"BESTREFLECTION", 1, 44, 45, 46, 47}, {"", 2, 10, 11, 12, 13},
        {nullptr, 2, 10, 11, 12, 13},          {"BestReflections", 2, 10, 11, 12, 13},
    };
    for (const auto& c : cases) {
        const char* name = c.params ? c.params : "(null)";
        CReflectionScene* scene = Scene(c.params, m_targets.get());
        ASSERT_TRUE(m_ready) << name;
        EXPECT_EQ(scene->GetMode(), c.mode) << name;
        // GetTarget returns null for a target that was not created, so without these two checks a
        // scene holding null would pass the equality checks below.
        EXPECT_NE(scene->GetColourTarget(), nullptr) << name;
        EXPECT_NE(scene->GetDepthColourTarget(), nullptr) << name;
        EXPECT_EQ(scene->GetColourTarget(), m_targets->GetTarget(c.colour)) << name;
        EXPECT_EQ(scene->GetLowResTarget(), m_targets->GetTarget(c.lowRes)) << name;
        EXPECT_EQ(scene->GetDepthTarget(), m_targets->GetTarget(c.depth)) << name;
        EXPECT_EQ(scene->GetDepthColourTarget(), m_targets->GetTarget(c.depthColour)) << name;
        ASSERT_NE(scene->GetDepthInverter(), nullptr);
        EXPECT_EQ(scene->GetDepthInverter()->GetEffectId(), CReflectionScene::kDepthInverterEffect);
        // The inverter records textures under the name of the call that passed them. The blur
        // target is the same one in both modes.
        EXPECT_EQ(scene->GetDepthInverter()->Texture("Initialize"), m_targets->GetTarget(kTargetReflectionAuxBlur));
    }
}

TEST_F(ReflectionSceneFixture, TheLowResolutionTextureIsClearedOnceAndTheReflectionPublished)
{
    CReflectionScene* scene = Scene("", m_targets.get());
    ASSERT_TRUE(m_ready);
    ZUN::ITexture* lowRes = scene->GetLowResTarget();
    ZUN::ITexture* colour = scene->GetColourTarget();
    ASSERT_NE(lowRes, nullptr);
    ASSERT_NE(colour, nullptr);
    Render(scene);
    EXPECT_EQ(ClearsOf(lowRes), 1u);
    EXPECT_EQ(ClearsOf(scene->GetDepthColourTarget()), 1u);
    EXPECT_EQ(m_device.GetDynamicReflectionMap(), colour);
    // The second render has a log of its own: the low-resolution texture no longer appears among
    // its clears, while the colour target is cleared again.
    Render(scene);
    EXPECT_EQ(ClearsOf(lowRes), 0u) << "only the first render clears it";
    EXPECT_EQ(ClearsOf(colour), 1u);
    // The inverter reads the depth-as-colour and draws once a frame.
    ZUN::AFX_EffectBased_DepthInverter* inverter = scene->GetDepthInverter();
    EXPECT_EQ(inverter->Texture("SetInputDepthTexture"), scene->GetDepthColourTarget());
    EXPECT_EQ(inverter->GetRenderCount(), 2);
    // The scene's camera reaches as far as the environment says.
    m_env->m_sDynamicReflection.fReflectionCameraFarPlane = 321.0f;
    // The far plane was changed after Initialize and after two renders, so this passes only if the
    // scene reads the setting again when it renders.
    Render(scene);
    EXPECT_EQ(scene->GetRenderCamera()->GetFar(), 321.0f);
    EXPECT_EQ(scene->GetRenderCamera()->GetViewport().Width, colour->GetWidth());
}

TEST_F(ReflectionSceneFixture, OnlyTheNormalReflectionIsBlurredAndOnlyWhenAsked)
{
    // Blur needs normal mode, the enable flag and an amount that is not negligible: 0.5 turns it
    // on and 0.0005 leaves it off. The best reflection stays unblurred with the same settings that
    // blur the normal one.
    const struct {
        const char* params;
        bool enable;
        float amount;
        float blurred;
    } cases[] = {
        {"", true, 0.5f, 1.0f},     {"", true, 0.0005f, 0.0f},          {"", false, 0.5f, 0.0f},
        {"BestReflection", true, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        m_env->m_sDynamicReflection.BlurEnablePlatform1 = c.enable;
        m_env->m_sDynamicReflection.BlurAmountPlatform1 = c.amount;
        CReflectionScene* scene = Scene(c.params, m_targets.get());
        Render(scene);
        ZUN::AFX_EffectBased_DepthInverter* inverter = scene->GetDepthInverter();
        EXPECT_EQ(inverter->Value("EnableBlur"), c.blurred) << c.params << " " << c.enable << " " << c.amount;
        // In normal mode the amount is handed over even when blur is off, as in the case with the
        // flag false and 0.5. Index 1 selects the second number passed in that call.
        if (scene->GetMode() == CReflectionScene::kModeNormal)
            EXPECT_EQ(inverter->Value("SetBlurThresholdAndAmount", 1), c.amount);
    }
}

TEST_F(ReflectionSceneFixture, ASceneThatCouldNotInitialiseDrawsNothing)
{
    // Null targets make Initialize fail. Rendering afterwards must still be harmless, leaving both
    // the event log and the published reflection map empty.
    CReflectionScene* scene = Scene("", nullptr);
    EXPECT_FALSE(m_ready);
    EXPECT_FALSE(scene->IsReady());
    Render(scene);
    EXPECT_EQ(m_device.GetEventCount(), 0u);
    EXPECT_EQ(m_device.GetDynamicReflectionMap(), nullptr);
}
