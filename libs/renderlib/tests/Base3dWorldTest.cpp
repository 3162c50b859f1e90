// The world: attaching to the engine once, scenes and sections added and removed by
// commands, the section map's order, enabling and the reset before the first drawn frame,
// pausing, clearing and shutting down without leaving anything alive.
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/SpecialRenderSection.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/Animator.h"
#include "platform/render/Object3d.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldManager.h"

using namespace RenderLib;

namespace {

// Counts sections constructed and not yet destroyed, the types derived from CountedSection
// included. A reference the world fails to release leaves it above zero, and atomic updates keep
// it right whichever thread destroys the object.
std::atomic<int> g_liveSections{0};
std::atomic<int> g_liveScenes{0};

struct CountedSection : CWorldRenderSection {
    CountedSection() { ++g_liveSections; }
    ~CountedSection() override { --g_liveSections; }
    uint32_t GetClassId() const override { return kSectionDefault; }
    // Touches neither the device nor the camera, so tests can drive it without real targets; the
    // call count is the only trace, and 1 is returned each time.
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float) override
    {
        ++renders;
        return 1;
    }
    int renders = 0;
};

// Adds the special slot to a counted section. Only sections with this second base show up in the
// world's special section list; a plain CountedSection in the same map does not.
struct SlotSection : CountedSection, SpecialRenderSection {};

struct CountedScene : CDefaultWorldScene {
    CountedScene() { ++g_liveScenes; }
    ~CountedScene() override { --g_liveScenes; }
    // Counts the call before handing on to the base. The scene's own result is returned only when
    // the base gives 1, so a test can make a scene report 0 but cannot hide a base update that did
    // not succeed.
    int Update(float time, float elapsed) override
    {
        ++updates;
        return CDefaultWorldScene::Update(time, elapsed) == 1 ? result : 0;
    }
    int updates = 0;
    int result = 1;
};

// Records the order of resets and drawn frames: Reset notes how many frames had been started by
// then, and Render raises that number before the base draws.
struct ResetCountingWorld : Base3dWorld {
    void Reset() override
    {
        Base3dWorld::Reset();
        drawnWhenReset = drawn;
    }
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override
    {
        // Counted before the base call, so a reset made from inside the drawing would note 1
        // instead of 0 for the first frame.
        ++drawn;
        return Base3dWorld::Render(device, time, elapsed);
    }
    int drawn = 0;
    // Starts at -1 so that a reset that never ran differs from one that ran before the first
    // frame, which leaves 0.
    int drawnWhenReset = -1;
};

} // namespace

class WorldFixture : public TWorldFixture<ResetCountingWorld> {
protected:
    // The base teardown has to come first. Several tests leave sections and scenes in the world,
    // and these would count as leaks if the numbers were read before the world is gone.
    void TearDown() override
    {
        TWorldFixture::TearDown();
        EXPECT_EQ(0, g_liveSections.load());
        EXPECT_EQ(0, g_liveScenes.load());
    }
    // The name matters: the world finds and removes scenes by its 64-bit hash. No reference is
    // taken here, so the scene should be handed to AddScene, which gives it a holder.
    CountedScene* Scene(const char* name)
    {
        auto* s = MemNew<CountedScene>();
        s->SetName(name);
        return s;
    }
    // The name given here is separate from the key passed to AttachRenderSection: the key orders
    // the map, while FindRenderSection looks for the hash of this name.
    CountedSection* Section(const char* name)
    {
        auto* s = MemNew<CountedSection>();
        s->SetName(name);
        return s;
    }
    // A null section gives an empty list, for scenes that need no entries. Otherwise the list
    // holds one entry that skips the visibility test.
    ZUN::CGrowableArray<SceneEntryDesc> Entries(CWorldRenderSection* section)
    {
        ZUN::CGrowableArray<SceneEntryDesc> descs;
        if (section) descs.EmplaceBack(section, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
        return descs;
    }
};

TEST_F(WorldFixture, CreatedByItsClassIdSwitchedOffWithItsSchedulers)
{
    ZUN::CWorld* made = ZUN::CWorldManager::Create(Base3dWorld::kClassId);
    ASSERT_NE(nullptr, made);
    // The test's own reference keeps the new world alive through the checks, and the Release at
    // the end gives it back.
    ZUN::ObjectRef::AddRef(made);
    auto* world = static_cast<Base3dWorld*>(made);
    EXPECT_EQ(Base3dWorld::kClassId, world->GetClassId());
    EXPECT_EQ(0u, world->GetEnabled());
    EXPECT_TRUE(world->AreSchedulersRunning());
    const uint32_t n = world->GetProcessorCount();
    EXPECT_EQ(n, world->GetTaskScheduler().GetThreadCount());
    EXPECT_EQ(n, world->GetSecondScheduler().GetThreadCount());
    // The two schedulers spread their threads over the processors from opposite ends. With 8
    // processors, thread 0 of the first sits on processor 7, and thread 7 of the second on
    // processor 0.
    EXPECT_EQ(n - 1, world->GetTaskScheduler().GetProcessor(0));
    EXPECT_EQ(0u, world->GetSecondScheduler().GetProcessor(n - 1));
    EXPECT_EQ(-2, world->GetSecondScheduler().GetPriority());
    ZUN::ObjectRef::Release(made);
}

// The fixture's world is already attached, so this call must succeed without doing the work again.
// A second set of hooks would raise the sync count, a new manager would change the pointer, and a
// repeated main command would raise the posted count.
TEST_F(WorldFixture, AttachingTwiceCreatesNothing)
{
    const size_t syncs = m_engine->GetThreadManager()->GetSyncCount();
    ThreadCommandManager* commands = m_world->GetWorldCommandManager();
    const size_t posted = commands->GetPostedCount();
    EXPECT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
    EXPECT_EQ(syncs, m_engine->GetThreadManager()->GetSyncCount());
    EXPECT_EQ(commands, m_world->GetWorldCommandManager());
    EXPECT_EQ(posted, commands->GetPostedCount());
    EXPECT_EQ(4u, m_world->GetSceneCommandManager()->GetOrder());
    EXPECT_EQ(5u, m_world->GetSectionCommandManager()->GetOrder());
    EXPECT_EQ(3u, m_world->GetWorldCommandManager()->GetOrder());
}

// Switching on only takes effect in the next frame, which must reset the world and then draw it.
// The second frame shows that the reset belongs to the switch-on and is not repeated while
// rendering stays on.
TEST_F(WorldFixture, RenderingSwitchedOnResetsBeforeTheFrameIsDrawn)
{
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(1u, m_world->GetResetCount());
    EXPECT_EQ(0, m_world->drawnWhenReset);
    EXPECT_EQ(1, m_world->drawn);
    Frame();
    EXPECT_EQ(1u, m_world->GetResetCount());
}

TEST_F(WorldFixture, DisabledScenesDoNotCountAndAPausedWorldKeepsItsTime)
{
    CountedScene* off = Scene("Off");
    CountedScene* on = Scene("On");
    // Were this scene updated, it would report 0. The world's Update is expected to give 1 all the
    // same, because the scene is passed over once its update flag is gone.
    off->result = 0;
    m_world->AddScene(off, Entries(nullptr), nullptr);
    m_world->AddScene(on, Entries(nullptr), nullptr);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    // Set after the frame, since switching the world on writes its flags into the scenes and would
    // overwrite an earlier value. Only the render flag is left, so Update skips this scene.
    off->SetFlags(ZUN::kWorldRender);
    EXPECT_EQ(1, m_world->Update(0.0f, 0.5f));
    EXPECT_EQ(0, off->updates);
    EXPECT_EQ(1, on->updates); // the first frame's update ran before the switch-on
    const float total = m_world->GetUpdateTime().totalTime;
    // A paused world still takes in the frame time, 0.25, but does not add it to the total. Once
    // it runs again, the same step raises the total by 0.25. These steps are exact in binary, so
    // plain equality works.
    m_world->SetPaused(true);
    m_world->Update(0.0f, 0.25f);
    EXPECT_EQ(total, m_world->GetUpdateTime().totalTime);
    EXPECT_EQ(0.25f, m_world->GetUpdateTime().frameTime);
    m_world->SetPaused(false);
    m_world->Update(0.0f, 0.25f);
    EXPECT_EQ(total + 0.25f, m_world->GetUpdateTime().totalTime);
}

TEST_F(WorldFixture, SceneCommands)
{
    CountedScene* first = Scene("Main");
    CountedScene* twin = Scene("Main");
    m_world->AddScene(first, Entries(nullptr), nullptr);
    // Adding the same scene again must not give it a second place. The twin is a different object
    // with the same name: it joins the list, while the map keeps the first scene under that name,
    // hence 1 in the map and 2 in the list.
    m_world->AddScene(first, Entries(nullptr), nullptr);
    m_world->AddScene(twin, Entries(nullptr), nullptr);
    EXPECT_FALSE(m_world->RemoveScene(ZUN::Hash64("Never")));
    Frame();
    EXPECT_EQ(1u, m_world->GetSceneCount());
    EXPECT_EQ(first, m_world->FindScene(ZUN::Hash64("Main")));
    ASSERT_EQ(2u, m_world->GetSceneListCount());
    EXPECT_EQ(first, m_world->GetSceneAt(0));
    EXPECT_EQ(twin, m_world->GetSceneAt(1));
    // Removal by name takes the scene the map holds, which is the first one. The twin stays in the
    // list but does not move up into the map, so the counts become 0 and 1.
    EXPECT_TRUE(m_world->RemoveScene(ZUN::Hash64("Main")));
    Frame();
    EXPECT_EQ(0u, m_world->GetSceneCount());
    EXPECT_EQ(1u, m_world->GetSceneListCount());
    EXPECT_EQ(nullptr, first->GetCommandManager());
}

TEST_F(WorldFixture, SectionMapOrdersFlagsDescendingWithoutCaseAndKeepsEqualFlagsInOrder)
{
    CountedSection* cars = Section("A");
    CountedSection* lowerCars = Section("B");
    CountedSection* trees = Section("C");
    CountedSection* alpha = Section("D");
    // Attached as Cars, Trees, cars, Alpha and expected as Trees, Cars, cars, Alpha. The two
    // spellings compare equal, so the one attached earlier stays in front.
    m_world->AttachRenderSection("Cars", cars);
    m_world->AttachRenderSection("Trees", trees);
    m_world->AttachRenderSection("cars", lowerCars);
    m_world->AttachRenderSection("Alpha", alpha);
    // Attaching only posts a command; the map is unchanged until the frame's synchronisation
    // carries it out.
    EXPECT_EQ(0u, m_world->GetRenderSectionCount());
    Frame();
    ASSERT_EQ(4u, m_world->GetRenderSectionCount());
    EXPECT_EQ(trees, m_world->GetRenderSectionAt(0));
    EXPECT_EQ(cars, m_world->GetRenderSectionAt(1));
    EXPECT_EQ(lowerCars, m_world->GetRenderSectionAt(2));
    EXPECT_EQ(alpha, m_world->GetRenderSectionAt(3));
    // Case is ignored for ordering only: the stored key keeps the spelling it was attached with.
    EXPECT_EQ("cars", m_world->GetRenderSectionKeyAt(2));
    EXPECT_EQ(lowerCars, m_world->FindRenderSection(ZUN::Hash64("B")));
}

TEST_F(WorldFixture, EnablingReachesSectionsScenesEntriesAndCommandManagers)
{
    CountedSection* section = Section("S");
    CountedScene* scene = Scene("Main");
    m_world->AttachRenderSection("Cars", section);
    m_world->AddScene(scene, Entries(section), nullptr);
    // Updating alone comes first, so the flags can be seen arriving with a value other than the
    // full set, and the section is not drawn in this frame.
    m_world->SetEnabledAll(ZUN::kWorldUpdate);
    Frame();
    EXPECT_EQ(uint32_t(ZUN::kWorldUpdate), section->GetEnableFlags());
    EXPECT_EQ(uint32_t(ZUN::kWorldUpdate), scene->GetFlags());
    EXPECT_EQ(uint32_t(ZUN::kWorldUpdate), m_world->GetSectionCommandManager()->GetPhaseEnableBits());
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    ASSERT_EQ(1u, scene->GetEntryCount());
    EXPECT_EQ(3u, scene->GetEntry(0)->flags);
    // One draw in two frames: the first had rendering off. Being both in the section map and in a
    // scene entry does not make the section draw twice.
    EXPECT_EQ(1, section->renders);
}

TEST_F(WorldFixture, ClearSwitchesOffInTheSameSynchronisationAndEmptiesTheWorld)
{
    CountedSection* section = Section("S");
    CountedScene* scene = Scene("Main");
    m_world->AttachRenderSection("Cars", section);
    m_world->AddScene(scene, Entries(section), nullptr);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(3u, m_world->GetEnabled());
    m_world->Clear();
    // Runs just this stage of the synchronisation in place of a whole frame. Both the switch-off
    // and the emptying must be done when it returns, so no frame can meet a world that is enabled
    // but half cleared.
    m_engine->GetThreadManager()->RunThirdHooks();
    EXPECT_EQ(0u, m_world->GetEnabled());
    EXPECT_EQ(0u, m_world->GetSceneCount());
    EXPECT_EQ(0u, m_world->GetSceneListCount());
    EXPECT_EQ(0u, m_world->GetRenderSectionCount());
    EXPECT_EQ(0u, m_world->GetWorldCommandManager()->GetPersistentCount());
}

TEST_F(WorldFixture, ShutdownOneSynchronisationAndDestructionLeaveNothingAlive)
{
    CountedSection* section = Section("S");
    CountedScene* scene = Scene("Main");
    auto* camera = new ZUN::CCamera();
    m_world->SetCurrentCamera(camera);
    m_world->AttachRenderSection("Cars", section);
    m_world->AddScene(scene, Entries(section), camera);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(1, g_liveScenes.load());
    m_world->Shutdown();
    // Shutdown needs one more synchronisation to finish. After it the world has given up its
    // command manager, so nothing can be posted through it from here on.
    Frame();
    EXPECT_EQ(nullptr, m_world->GetWorldCommandManager());
    m_engine->GetWorldManager()->RemoveWorld(m_world);
    ZUN::ObjectRef::Release(m_world);
    // Cleared so that the teardown does not let go of the world a second time. The counts below
    // are read while the engine still exists, which shows that the release does not depend on the
    // engine going away.
    m_world = nullptr;
    EXPECT_EQ(0, g_liveSections.load());
    EXPECT_EQ(0, g_liveScenes.load());
}

TEST_F(WorldFixture, DestroyingAWorldThatWasNeverClearedReleasesWhatItHolds)
{
    m_world->AttachRenderSection("Cars", Section("S"));
    m_world->AddScene(Scene("Main"), Entries(nullptr), nullptr);
    Frame();
    EXPECT_EQ(1, g_liveSections.load());
    // The owner lets go without Clear; the engine's teardown drops the main command.
    m_engine->GetWorldManager()->RemoveWorld(m_world);
    ZUN::ObjectRef::Release(m_world);
    m_world = nullptr;
    // Here the engine has to go before the counts are read, unlike after a Shutdown: a command it
    // still holds can keep the world, and with it the section and scene, alive.
    m_engine.reset();
    EXPECT_EQ(0, g_liveSections.load());
    EXPECT_EQ(0, g_liveScenes.load());
}

namespace {

// Reports a chosen class id without the real effect behind it. The world sorts sections by
// GetClassId, so this is enough to stand for each kind.
template <uint32_t kId>
struct KindSection : CountedSection {
    uint32_t GetClassId() const override { return kId; }
};

} // namespace

TEST_F(WorldFixture, CreatedSectionsAreRememberedOrSwitchedOffByTheEffectSwitches)
{
    Base3dWorld::EffectSwitches switches;
    switches.bloom = 0;
    switches.fog = 0;
    // Given before the attach commands run, because the switches are applied as each section
    // enters the map. Rain is left at its default, which counts as on.
    m_world->SetEffectSwitches(switches);
    auto* bloom = MemNew<KindSection<kSectionAfxBloom>>();
    auto* fog = MemNew<KindSection<kSectionAfxFog>>();
    auto* rain = MemNew<KindSection<kSectionAfxRain>>();
    auto* shadow = MemNew<KindSection<kSectionShadowMap>>();
    auto* water = MemNew<KindSection<kSectionWaterInteraction>>();
    for (CWorldRenderSection* s : std::initializer_list<CWorldRenderSection*>{bloom, fog, rain, shadow, water})
        m_world->AttachRenderSection("Effects", s);
    Frame();
    // A switched-off effect is still attached; it is only marked as disabled. That is why all five
    // are counted, bloom and fog included.
    EXPECT_EQ(5u, m_world->GetRenderSectionCount());
    EXPECT_TRUE(bloom->IsDisabledBySettings());
    EXPECT_TRUE(fog->IsDisabledBySettings());
    EXPECT_FALSE(rain->IsDisabledBySettings());
    EXPECT_EQ(shadow, m_world->GetShadowSection());
    EXPECT_EQ(water, m_world->GetWaterInteractionSection());
    // No flare section was attached, so its pointer stays null while shadow and water are
    // remembered.
    EXPECT_EQ(nullptr, m_world->GetFlareSection());
}

TEST_F(WorldFixture, DynamicReflectionsArriveByCommandAndAreFoundThroughParents)
{
    auto* car = new ZUN::CObject3d();
    auto* wheel = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(car);
    car->AddChild(wheel);
    // A null object and the id 0 are refused at once, with no command posted. Zero is also what a
    // lookup returns when nothing is found, so it could not serve as an id.
    EXPECT_FALSE(m_world->AddDynamicReflection(nullptr, 7));
    EXPECT_FALSE(m_world->AddDynamicReflection(car, 0));
    EXPECT_TRUE(m_world->AddDynamicReflection(car, 7));
    // Still 0, since the accepted request waits for the frame. Afterwards the wheel, which has no
    // entry of its own, gets 7 from its parent, the car.
    EXPECT_EQ(0u, m_world->FindDynamicReflection(wheel));
    Frame();
    EXPECT_EQ(7u, m_world->FindDynamicReflection(wheel));
    EXPECT_EQ(7u, m_world->FindDynamicReflection(car));
    EXPECT_EQ(0u, m_world->FindDynamicReflection(nullptr));
    EXPECT_TRUE(m_world->RemoveDynamicReflection(7));
    EXPECT_FALSE(m_world->RemoveDynamicReflection(0));
    Frame();
    EXPECT_EQ(0u, m_world->GetDynamicReflectionCount());
    EXPECT_EQ(0u, m_world->FindDynamicReflection(wheel));
    ZUN::ObjectRef::Release(car);
}

TEST_F(WorldFixture, LightsAreFoundByKindAndName)
{
    auto* sun = new ZUN::CLight(ZUN::kClassDirectionalLight);
    auto* sky = new ZUN::CLight(ZUN::kClassAmbientLight);
    // Both lights share one id, and the ambient one is added first. A lookup that ignored the kind
    // would return it for the directional light too. The lower-case name finds nothing, so names
    // are matched with case.
    sun->SetId(ZUN::Hash64("Sun"));
    sky->SetId(ZUN::Hash64("Sun"));
    m_world->GetLightManager().Add(sky);
    m_world->GetLightManager().Add(sun);
    EXPECT_EQ(sun, m_world->FindDirectionalLight("Sun"));
    EXPECT_EQ(sky, m_world->FindAmbientLight("Sun"));
    EXPECT_EQ(nullptr, m_world->FindDirectionalLight("sun"));
    EXPECT_EQ(nullptr, m_world->FindAmbientLight(""));
}

// Frame times as the device reports them at each synchronisation, and the recovery level the
// world holds after it: a single slow frame is ignored, the second raises the level, and it
// only falls after the stable-frame count of fast frames in a row.
TEST_F(WorldFixture, FramerateRecoveryRisesOnSlowFramesAndFallsAfterStableOnes)
{
    auto* env = SceneEnvSettings::Create();
    env->FramerateRecovery.Enabled = true;
    m_world->SetSceneEnvSettings(env);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    // The times must be set before the frame, because the synchronisation inside it reads them;
    // the level returned is the one that results.
    auto frameWith = [&](float frameTime) {
        device->SetTimes(0.0f, frameTime);
        Frame();
        return m_world->GetRecoveryLevel();
    };
    const float slow = 1.0f / 20.0f, fast = 1.0f / 60.0f;
    EXPECT_EQ(0.0f, frameWith(slow));
    // Each slow frame after the ignored one closes four fifths of the gap to 1: 0 to 0.8, then 0.8
    // + 0.16 = 0.96. The next step would give 0.992, but exactly 1 is expected, so the level snaps
    // to full near the top.
    EXPECT_FLOAT_EQ(0.8f, frameWith(slow));
    EXPECT_FLOAT_EQ(0.96f, frameWith(slow));
    EXPECT_EQ(1.0f, frameWith(slow));
    // Starts at 1, so it runs one frame fewer than the stable count and the level must not move.
    // The fast frame after the loop completes the count and lowers the level by a hundredth, to
    // 0.99.
    for (int i = 1; i < m_world->GetRecoveryParams().stableFrames; ++i) ASSERT_EQ(1.0f, frameWith(fast)) << i;
    EXPECT_FLOAT_EQ(0.99f, frameWith(fast));
    // Just under the threshold (28.5 frames a second for a 30 target) is not slow.
    EXPECT_FLOAT_EQ(0.99f * 0.99f, frameWith(1.0f / 28.6f));

    // The race holds the level while it sets up a view.
    m_world->SetRecoveryHold(true);
    const float held = m_world->GetRecoveryLevel();
    // Two slow frames are needed for this to prove anything, as a single one is ignored even
    // without the hold.
    frameWith(slow);
    frameWith(slow);
    EXPECT_EQ(held, m_world->GetRecoveryLevel());
    m_world->SetRecoveryHold(false);

    // Changed in the settings object the world already has, and seen at the next synchronisation:
    // the level drops straight to 0 even though that frame is slow.
    env->FramerateRecovery.Enabled = false;
    EXPECT_EQ(0.0f, frameWith(slow));
}

TEST_F(WorldFixture, RecoveryIsOffWithoutAnEnvironment)
{
    m_world->SetEnabledAll(ZUN::kWorldAll);
    for (int i = 0; i < 3; ++i) {
        // One second a frame is far below any target, and three in a row would raise the level if
        // recovery were on.
        m_engine->GetRenderDevice()->SetTimes(0.0f, 1.0f);
        Frame();
    }
    EXPECT_EQ(0.0f, m_world->GetRecoveryLevel());
}

TEST_F(WorldFixture, AResetPushesEveryWorldParameterAtTheNextRenderingSynchronisation)
{
    m_world->RequestReset();
    EXPECT_TRUE(m_world->GetMaterialSettings().IsDirty());
    Frame();
    // Rendering is still off: nothing is pushed.
    EXPECT_TRUE(m_world->GetMaterialSettings().IsDirty());
    m_world->SetEnabledAll(ZUN::kWorldAll);
    // Two frames, because switching on takes effect during the first; the next synchronisation is
    // then sure to find rendering on and push the parameters.
    Frame();
    Frame();
    EXPECT_FALSE(m_world->GetMaterialSettings().IsDirty());
    m_world->RequestReset();
    Frame();
    EXPECT_FALSE(m_world->GetMaterialSettings().IsDirty());
    // Two requests and one switch-on have led to two resets by now, not three.
    EXPECT_EQ(2u, m_world->GetResetCount());
}

TEST_F(WorldFixture, PendingAfterEffectsAreTakenOnceAndDroppedByClear)
{
    CXR_AfterEffectsConfig all;
    ZUN::CGrowableArray<CXR_AfterEffectsConfig> perScene;
    // Names a scene the world does not have. Such a configuration must not block the rest: the
    // pending set is still taken in full.
    perScene.EmplaceBack()->SetSceneId(ZUN::CObjectId("NoSuchScene").Get64());
    m_world->SetPendingAfterEffects(&all, &perScene);
    Frame();
    // Applied only while rendering is on.
    EXPECT_TRUE(m_world->HasPendingAfterEffects());
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_FALSE(m_world->HasPendingAfterEffects());

    m_world->SetPendingAfterEffects(&all, nullptr);
    // Clear drops the pending set at once, before any frame, so settings meant for the old content
    // cannot reach what is loaded next. The list by scene may be null.
    m_world->Clear();
    EXPECT_FALSE(m_world->HasPendingAfterEffects());
    Frame();
}

TEST_F(WorldFixture, TheFreeCameraIsBoundButNeverActive)
{
    EXPECT_EQ(m_engine.get(), m_world->GetFreeCamera().GetEngine());
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_FALSE(m_world->GetFreeCamera().IsActive());
}

// The race's per-frame pass fills the slot of the first section with one in map order; the
// slot holds what it is given and marks only a change of object.
TEST_F(WorldFixture, TheFirstSpecialSectionInMapOrderHoldsTheObjectItIsGiven)
{
    auto* car = new ZUN::CObject3d();
    auto* other = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(car);
    ZUN::ObjectRef::AddRef(other);
    // No section with a slot is attached yet, so there is nowhere to put the car and the call says
    // so.
    EXPECT_FALSE(m_world->PlaceInSpecialRenderSection(car));
    auto* late = MemNew<SlotSection>();
    auto* first = MemNew<SlotSection>();
    // Map order is Zeta, Water, Alpha. Zeta has no slot, so Water's section is number 0 and
    // Alpha's number 1, although Alpha's was attached earlier. An index past the end gives null.
    m_world->AttachRenderSection("Zeta", Section("Plain"));
    m_world->AttachRenderSection("Alpha", late);
    m_world->AttachRenderSection("Water", first);
    Frame();
    ASSERT_EQ(2u, m_world->GetSpecialRenderSectionCount());
    EXPECT_EQ(first, m_world->GetSpecialRenderSection(0));
    EXPECT_EQ(late, m_world->GetSpecialRenderSection(1));
    EXPECT_EQ(nullptr, m_world->GetSpecialRenderSection(2));

    struct Step {
        ZUN::CObject3d* placed;
        bool changed;
        uint32_t changes;
    } steps[] = {{car, true, 1}, {car, false, 1}, {other, true, 2}, {nullptr, true, 3}, {car, true, 4}};
    for (const Step& step : steps) {
        ASSERT_TRUE(m_world->PlaceInSpecialRenderSection(step.placed));
        EXPECT_EQ(step.placed, first->GetSlotObject());
        // Taking the change also clears the mark, so a second look at the slot finds it unchanged;
        // the running count is kept.
        EXPECT_EQ(step.changed, first->TakeSlotChange()) << step.changes;
        EXPECT_FALSE(first->IsSlotChanged());
        EXPECT_EQ(step.changes, first->GetSlotChanges());
    }
    EXPECT_EQ(nullptr, late->GetSlotObject());
    // The slot keeps the car alive after the race lets it go, and lets the other one go.
    EXPECT_EQ(3, ZUN::ObjectRef::AddRef(car));
    EXPECT_EQ(2, ZUN::ObjectRef::Release(car));
    // The slot dropped this object when it was emptied, so the test held the last reference. The
    // car's final Release below leaves 1, the slot's own.
    EXPECT_EQ(0, ZUN::ObjectRef::Release(other));
    EXPECT_EQ(1, ZUN::ObjectRef::Release(car));
    EXPECT_EQ(car, first->GetSlotObject());
    m_world->Clear();
    Frame();
}

TEST_F(WorldFixture, ScenesAreCollectedByClassFromTheMap)
{
    m_world->AddScene(Scene("Main"), Entries(nullptr), nullptr);
    m_world->AddScene(Scene("Mirror"), Entries(nullptr), nullptr);
    Frame();
    // Starts with a null element to show that the call replaces the vector's content: appending
    // would give three elements.
    std::vector<CWorldScene*> found{nullptr};
    m_world->CollectScenesByClass(kSceneDefault, 0, found);
    ASSERT_EQ(2u, found.size());
    EXPECT_NE(found[0], found[1]);
    m_world->CollectScenesByClass(kSceneDefault, 1, found);
    EXPECT_TRUE(found.empty());
    m_world->CollectScenesByClass(kSectionDefault, 0, found);
    EXPECT_TRUE(found.empty());
    m_world->Clear();
    Frame();
}

// Animators of the source world play from the moment it is set and advance in the update
// phase, not while the world is paused; the world's own animators and the particle buffers
// move at each synchronisation with rendering on.
TEST_F(WorldFixture, AnimatorsAndParticleBuffersAdvanceAtTheirPhases)
{
    auto* source = MemNew<ZUN::CWorld>();
    ZUN::ObjectRef::AddRef(source);
    auto* played = new ZUN::CAnimator();
    source->GetAnimatorManager().Add(played);
    // A plain object among the animators: starting and advancing them must pass over it.
    source->GetAnimatorManager().Add(new ZUN::Object());
    auto* own = new ZUN::CAnimator();
    m_world->GetAnimatorManager().Add(own);
    auto* particles = new ZUN::CParticleSystem();
    m_world->GetParticleSystems().Add(particles);

    // Setting the source starts its animators at once, without waiting for a frame. The world's
    // own animator is not started by this.
    m_world->SetSourceWorld(source);
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_FALSE(own->IsPlaying());

    // Switched off: nothing moves.
    Frame();
    EXPECT_EQ(played->GetUpdateCount(), 0u);
    EXPECT_EQ(own->GetUpdateCount(), 0u);

    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    Frame();
    EXPECT_GT(played->GetUpdateCount(), 0u);
    EXPECT_GT(own->GetUpdateCount(), 0u);
    // Each frame advances both by the update's frame time.
    const float playedBefore = played->GetTime(), ownBefore = own->GetTime();
    Frame();
    EXPECT_FLOAT_EQ(played->GetTime() - playedBefore, 0.5f);
    EXPECT_FLOAT_EQ(own->GetTime() - ownBefore, 0.5f);

    // One swap per request, at the synchronisation.
    particles->RequestBufferSwap();
    // The request alone changes nothing; the swap comes with the next frame. The frame after that
    // has no new request, so the buffer stays at 1.
    EXPECT_EQ(particles->GetDrawBuffer(), 0);
    Frame();
    EXPECT_EQ(particles->GetDrawBuffer(), 1);
    EXPECT_FALSE(particles->IsBufferSwapNeeded());
    Frame();
    EXPECT_EQ(particles->GetDrawBuffer(), 1);

    m_world->SetPaused(true);
    // One frame lets the pause take hold before the count is noted; the second must then leave
    // that count as it is.
    Frame();
    const uint32_t pausedCount = played->GetUpdateCount();
    Frame();
    EXPECT_FALSE(m_world->IsAnimating());
    EXPECT_EQ(played->GetUpdateCount(), pausedCount);
    m_world->SetPaused(false);
    Frame();
    Frame();
    EXPECT_TRUE(m_world->IsAnimating());
    EXPECT_GT(played->GetUpdateCount(), pausedCount);

    // Setting no source world lets go of it and starts nothing.
    m_world->SetSourceWorld(nullptr);
    EXPECT_EQ(m_world->GetSourceWorld(), nullptr);
    ZUN::ObjectRef::Release(source);
}

TEST_F(WorldFixture, EngineQueriesAreAnsweredNo)
{
    // One query gets a valid pointer and the other null, and neither argument changes the answer.
    int anything = 0;
    EXPECT_FALSE(m_world->EngineQueryA(&anything));
    EXPECT_FALSE(m_world->EngineQueryB(nullptr));
}
