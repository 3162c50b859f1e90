// The visibility-set sections: the category block they take from the source world, the
// culling on the world's schedulers with one visibility update per scene and frame, the
// flags they draw by, the instancing models prepared a slice per frame, and the grass that
// drops its shadows beyond the environment's radius.
#include "libs/renderlib/sections/EnvmapPVSRenderSection.h"
#include "libs/renderlib/sections/GrassPVSRenderSection.h"
#include "libs/renderlib/sections/PVSRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/ShadowRenderSection.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Objects3dManager.h"
#include "platform/render/PVSVisibility.h"
#include "platform/render/RenderDevice.h"

using namespace RenderLib;
using ZUN::GVariant;

namespace {

// Builds a small engine with a world, a scene and a separate source world, which the sections
// under test take their scenery from. The tests add objects and sections, run frames and compare
// flags, draws and counters.
class PVSSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWorldConstructionKinds();
        // Taken before anything is created, so that TearDown can tell whether a render object
        // outlived the test.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_world = MemNew<Base3dWorld>();
        // The pointer is bare, so this reference is what keeps the world alive until TearDown
        // releases it.
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), nullptr));
        // The world gets the settings, and the pointer is kept so that the grass tests can change
        // them between draws.
        m_env = SceneEnvSettings::Create();
        m_world->SetSceneEnvSettings(m_env);
        m_effect = Hold(MakeEffect());
        m_camera = Hold(new ZUN::CCamera());
        m_pvs = Hold(MemNew<ZUN::CPVSWorld>());
        // Both names refer to one object. Tests use the general pointer to fill the world and the
        // derived one to say which objects count as visible.
        m_source = m_pvs;
        m_scene = MemNew<CDefaultWorldScene>();
        ZUN::ObjectRef::AddRef(m_scene);
        // The scene needs the world attached to the engine first, because it is given that
        // engine's thread manager.
        ASSERT_TRUE(m_scene->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
    }
    // Goes from the users to what they use: the sections drop their links and go first, then the
    // scene, the held objects, the world and the engine. The live count is compared at the very
    // end, when nothing should be left over; a single forgotten reference makes the test fail
    // here.
    void TearDown() override
    {
        for (CWorldRenderSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        m_scene->DetachFromWorld();
        ZUN::ObjectRef::Release(m_scene);
        m_held.clear();
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    template <typename T>
    T* NewSection()
    {
        T* s = MemNew<T>();
        ZUN::ObjectRef::AddRef(s);
        m_sections.push_back(s);
        s->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        s->SetEnableFlags(kEnableUpdate | kEnableRender);
        s->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        s->SetScene(m_scene);
        return s;
    }
    // Every call makes a material of its own on the shared effect, so switching the technique of
    // one object leaves the others alone.
    ZUN::Material* NewMaterial()
    {
        auto* material = Hold(new ZUN::Material());
        material->SetEffect(m_effect);
        material->SetTechniqueByName("Main");
        return material;
    }
    // A drawable object of the category, put into the source world.
    ZUN::CObject3d* Scenery(const char* category, ZUN::CObject3d* object = nullptr)
    {
        if (!object) object = Hold(new ZUN::CObject3d());
        // An object that already has meshes keeps them, which is how Tuft brings in its own
        // material.
        if (!object->GetMeshArray()) object->AddMesh(Hold(new ZUN::CMesh(NewMaterial())));
        if (category) object->SetProperty(ZUN::Hash64("ZUN_Category"), GVariant::FromText(category));
        // An object's index in the source world is its place in the order of these calls. The
        // visible sets and the expected blocks in the tests are written in those indices.
        m_source->GetObjectManager().Add(object);
        return object;
    }
    // One frame as the engine runs it: updates (culling on the schedulers, joined), the
    // synchronisation, the render phase.
    void Frame()
    {
        // The scene is updated before its sections, whose updates start the culling tasks.
        m_scene->Update(0.0f, 0.0f);
        for (CWorldRenderSection* s : m_sections) s->Update(m_camera, 0.0f, 0.0f);
        // The tasks must be finished before the synchronisation reads their results. A section
        // builds its block in the synchronisation, so culling can start with the frame after that,
        // and tests need a second Frame to see its answer.
        m_world->WaitForTasks();
        m_scene->SyncPhase();
        for (CWorldRenderSection* s : m_sections) s->SyncPhase();
        for (CWorldRenderSection* s : m_sections) s->RenderPhase();
    }
    size_t Draws(CWorldRenderSection* s)
    {
        // Drops the events of earlier draws, so the count covers this call alone. The null handed
        // to Render makes the section use whatever flags it has of its own.
        m_device.BeginFrame();
        s->Render(&m_device, m_camera, nullptr, 0, 0.0f, 0.0f);
        return DrawEvents();
    }
    size_t DrawEvents() const
    {
        size_t n = 0;
        for (const ZUN::RenderEvent& e : m_device.GetEvents()) n += e.kind == ZUN::RenderEventKind::kDraw;
        return n;
    }
    // One entry per slot of the section's object list, copied so that it can be compared with a
    // literal list and kept across frames.
    std::vector<uint32_t> Flags(const PVSRenderSection* s) const
    {
        const auto& f = s->GetVisibilityFlags();
        return std::vector<uint32_t>(f.Data(), f.Data() + f.Count());
    }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    Base3dWorld* m_world = nullptr;
    SceneEnvSettings* m_env = nullptr;
    CWorldScene* m_scene = nullptr;
    ZUN::CRenderDevice m_device;
    ZUN::CCamera* m_camera = nullptr;
    ZUN::CWorld* m_source = nullptr;
    ZUN::CPVSWorld* m_pvs = nullptr;
    ZUN::CEffect* m_effect = nullptr;
    // Owns one reference to each object a test creates; cleared after the sections and the scene,
    // which may still point at them.
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
    // Each entry carries one reference, taken when it was added and released in TearDown. Code
    // that adds a section by hand has to take that reference itself.
    std::vector<CWorldRenderSection*> m_sections;

private:
    // "GrassBillboard" has no partner ending in "_NoShadows" here, and
    // OnlyKnownGrassTechniquesArePaired depends on that gap.
    static ZUN::CEffect* MakeEffect()
    {
        auto* effect = new ZUN::CEffect("Scenery");
        effect->AddTechnique("Main");
        effect->AddTechnique("Grass");
        effect->AddTechnique("Grass_NoShadows");
        effect->AddTechnique("GrassBillboard");
        return effect;
    }
};

TEST_F(PVSSections, ThresholdsFollowTheRecoveryLevelBetweenTheirBounds)
{
    PVSRenderSection* s = NewSection<PVSRenderSection>();
    EXPECT_EQ(s->GetMinimumThreshold(), 0u);
    EXPECT_EQ(s->GetMaximumThreshold(), 40u);
    // With the bounds the wrong way round the maximum is raised to the minimum, so 30 and 10 give
    // 30 and 30 and the range cannot turn negative.
    s->SetVisibilityThresholds(30, 10);
    EXPECT_EQ(s->GetMinimumThreshold(), 30u);
    EXPECT_EQ(s->GetMaximumThreshold(), 30u);
    s->SetVisibilityThresholds(10, 90);
    EXPECT_EQ(s->GetMaximumThreshold(), 90u);

    struct Case {
        float level;
        uint8_t minimum, maximum, expected;
    };
    // The threshold is the minimum plus the level's share of the range, with the fraction cut off:
    // 0.25 between 10 and 50 gives 10 + 0.25 * 40 = 20, and 0.5 of 255 gives 127, not 128. A level
    // of 0 yields the minimum and 1 the maximum.
    const Case cases[] = {
        {0.5f, 0, 40, 20}, {1.0f, 0, 40, 40}, {0.0f, 0, 40, 0}, {0.25f, 10, 50, 20},
        {1.0f, 255, 255, 255}, {0.5f, 0, 255, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(PVSRenderSection::ThresholdAt(c.level, c.minimum, c.maximum), c.expected);
    }
}

TEST_F(PVSSections, TheFamilyIsExactlyTheFourVisibilitySetSections)
{
    EXPECT_TRUE(IsPVSFamilySection(NewSection<PVSRenderSection>()));
    EXPECT_TRUE(IsPVSFamilySection(NewSection<EnvmapPVSRenderSection>()));
    EXPECT_TRUE(IsPVSFamilySection(NewSection<GrassPVSRenderSection>()));
    EXPECT_FALSE(IsPVSFamilySection(NewSection<DefaultRenderSection>()));
    // A null pointer is a valid question and is answered with no.
    EXPECT_FALSE(IsPVSFamilySection(nullptr));
    // The registry makes them by their ids.
    for (uint32_t id : {kSectionPVS, kSectionEnvmapPVS, kSectionGrass}) {
        CWorldRenderSection* made = CreateRenderSectionById(id, kPlugInSort, kSorterNone, kReflectionNone);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetClassId(), id);
        // The registry hands the section out without a reference for the caller. Taking one and
        // releasing it destroys the section, which would otherwise show up in TearDown's live
        // count.
        ZUN::ObjectRef::AddRef(made);
        ZUN::ObjectRef::Release(made);
    }
}

// The world's render camera, the scene's, a visibility section's copy and a shadow section's
// light camera each come from the engine's object manager as its camera class, one each.
TEST_F(PVSSections, TheWorldTheSceneAndTheSectionsTakeTheirCamerasFromTheEngineObjectManager)
{
    const uint32_t camera = ZUN::CCamera::kClassCamera;
    // The makers differ only in who creates the camera, so one loop can apply the same three
    // checks to all of them.
    struct Maker {
        const char* what;
        std::function<ZUN::CCamera*()> make;
    };
    const Maker makers[] = {
        {"world",
         [&] {
             auto* world = Hold(MemNew<Base3dWorld>());
             return world->GetRenderCamera();
         }},
        {"scene",
         [&] {
             auto* scene = MemNew<CDefaultWorldScene>();
             ZUN::ObjectRef::AddRef(scene);
             EXPECT_TRUE(scene->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
             ZUN::CCamera* made = scene->GetRenderCamera();
             // The camera is held before the scene is released, because the loop reads its class
             // after this function has returned.
             if (made) Hold(made); // read after the scene has gone
             scene->DetachFromWorld();
             ZUN::ObjectRef::Release(scene);
             return made;
         }},
        {"visibility section", [&] { return NewSection<PVSRenderSection>()->GetPrivateCamera(); }},
        {"shadow section",
         [&] {
             // This section is neither initialised nor linked to a scene, so its camera has to
             // exist from construction on. It goes into m_sections by hand, with its own
             // reference, so that TearDown releases it.
             auto* section = MemNew<ShadowRenderSection>();
             ZUN::ObjectRef::AddRef(section);
             m_sections.push_back(section);
             return section->GetPrivateCamera();
         }},
    };
    for (const Maker& maker : makers) {
        SCOPED_TRACE(maker.what);
        // The counter runs for the whole process, so the check compares a difference. Exactly one
        // more means the owner asked the manager once and made no spare camera.
        const uint32_t before = ZUN::CObjects3dManager::GetCreatedCount(camera);
        ZUN::CCamera* made = maker.make();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetClassId(), camera);
        EXPECT_EQ(ZUN::CObjects3dManager::GetCreatedCount(camera), before + 1);
    }
}

TEST_F(PVSSections, CategoryLookupIgnoresCaseAndSearchesFromBothEnds)
{
    Scenery("Trees");
    Scenery("Rocks");
    Scenery("rocks");
    Scenery(nullptr);
    Scenery("ROCKS");
    const auto& objects = m_source->GetObjectManager();
    // The objects stand at 0 (Trees), 1, 2 and 4 (the three spellings of rocks) and 3 (no
    // category). The search from the front stops at 1 and the one from the back at 4, although 3
    // between them does not match.
    EXPECT_EQ(FindFirstObjectOfCategory(objects, "Rocks"), 1);
    EXPECT_EQ(FindLastObjectOfCategory(objects, "Rocks"), 4);
    EXPECT_EQ(FindFirstObjectOfCategory(objects, "Sand"), -1);
    // An empty manager gives -1, the same answer as a category nobody has.
    EXPECT_EQ(FindLastObjectOfCategory(ZUN::TManager<ZUN::CObject3d>(), "Rocks"), -1);

    PVSRenderSection* s = NewSection<PVSRenderSection>();
    s->SetPVSWorld(m_source, "");
    EXPECT_EQ(s->GetFirstIndex(), 0);
    EXPECT_EQ(s->GetLastIndex(), 4);
    // One matching object makes a block whose first and last index are equal.
    s->SetPVSWorld(m_source, "trees");
    EXPECT_EQ(s->GetFirstIndex(), 0);
    EXPECT_EQ(s->GetLastIndex(), 0);
    EXPECT_EQ(s->GetPVSWorld(), m_source);
}

TEST_F(PVSSections, TheBlockComesFromTheSourceWorldAndOwnObjectsFollowIt)
{
    ZUN::CObject3d* tree = Scenery("Trees");
    ZUN::CObject3d* rock0 = Scenery("Rocks");
    ZUN::CObject3d* rock1 = Scenery("Rocks");
    ZUN::CObject3d* rock2 = Scenery("Rocks");
    m_world->SetSourceWorld(m_source);
    PVSRenderSection* s = NewSection<PVSRenderSection>();
    ZUN::CObject3d* own = Hold(new ZUN::CObject3d());
    own->AddMesh(Hold(new ZUN::CMesh(NewMaterial())));
    // This object lives in the source world, and its category tells the section which block to
    // take. The other rocks come in without being added by hand.
    ASSERT_TRUE(s->TryAddObject(rock1));
    ASSERT_TRUE(s->TryAddObject(own));
    Frame();
    ASSERT_TRUE(s->IsSetUp());
    EXPECT_EQ(s->GetFirstIndex(), 1);
    EXPECT_EQ(s->GetLastIndex(), 3);
    auto& objects = s->GetObjects();
    ASSERT_EQ(objects.GetSize(), 4u);
    const ZUN::CObject3d* expected[] = {rock0, rock1, rock2, own};
    // An object that is not in the source world gets this mark instead of an index and is placed
    // behind the block.
    const uint32_t indices[] = {1, 2, 3, uint32_t(-1)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(objects.GetAt(i), expected[i]) << i;
        EXPECT_EQ(s->GetWorldIndices()[i], indices[i]) << i;
    }
    EXPECT_FALSE(objects.Contains(tree));
    // Until the first culling every object counts as visible.
    EXPECT_EQ(Flags(s), (std::vector<uint32_t>{1, 1, 1, 1}));
    EXPECT_EQ(Draws(s), 4u);

    // The next synchronisation publishes what the culling found.
    m_pvs->SetVisibleSet({0, 2});
    Frame();
    EXPECT_EQ(Flags(s), (std::vector<uint32_t>{0, 1, 0, 0}));
    EXPECT_EQ(Draws(s), 1u);
    // Flags handed by the scene win over the section's own.
    const uint32_t sceneFlags[] = {1, 1, 1, 1};
    m_device.BeginFrame();
    s->Render(&m_device, m_camera, sceneFlags, 0, 0.0f, 0.0f);
    EXPECT_EQ(DrawEvents(), 4u);
}

TEST_F(PVSSections, WithoutCategoryOrSourceWorldTheSectionKeepsOnlyWhatItCan)
{
    ZUN::CObject3d* loose = Hold(new ZUN::CObject3d());
    loose->AddMesh(Hold(new ZUN::CMesh(NewMaterial())));
    Scenery("Rocks");
    PVSRenderSection* s = NewSection<PVSRenderSection>();
    ASSERT_TRUE(s->TryAddObject(loose));
    // No source world: reset, nothing drawn.
    Frame();
    EXPECT_FALSE(s->IsSetUp());
    // The reset drops the added objects too, which is why the loose one has to be added again
    // below.
    EXPECT_EQ(s->GetObjects().GetSize(), 0u);
    EXPECT_EQ(Draws(s), 0u);

    ASSERT_TRUE(s->TryAddObject(loose));
    m_world->SetSourceWorld(m_source);
    Frame();
    ASSERT_TRUE(s->IsSetUp());
    // The loose object names no category, so there is no block although a source world exists. The
    // section still sets itself up with the object it was given.
    EXPECT_EQ(s->GetFirstIndex(), -1);
    EXPECT_EQ(s->GetLastIndex(), -1);
    ASSERT_EQ(s->GetObjects().GetSize(), 1u);
    EXPECT_EQ(s->GetWorldIndices()[0], uint32_t(-1));
    EXPECT_EQ(Flags(s), (std::vector<uint32_t>{1}));
    Frame();
    // The culling returns at once; the flags are cleared and nothing comes back.
    EXPECT_EQ(Flags(s), (std::vector<uint32_t>{0}));
    // With no block there is nothing to register, so even the object at index 0 stays
    // unregistered.
    EXPECT_EQ(m_scene->GetPvsVisibility()->GetRegistrationCount(0), 0u);

    // Losing the source world resets the section again.
    m_world->SetSourceWorld(nullptr);
    Frame();
    EXPECT_FALSE(s->IsSetUp());
    EXPECT_TRUE(s->GetVisibilityFlags().Count() == 0);
}

TEST_F(PVSSections, SectionsOfOneSceneUpdateItsVisibilityOncePerFrame)
{
    for (int i = 0; i < 4; ++i) Scenery("Rocks");
    for (int i = 0; i < 3; ++i) Scenery("Trees");
    m_world->SetSourceWorld(m_source);
    ASSERT_TRUE(m_world->AreSchedulersRunning());
    // Two sections with neighbouring blocks, 0 to 3 and 4 to 6, share the scene's single
    // visibility object.
    PVSRenderSection* rocks = NewSection<PVSRenderSection>();
    PVSRenderSection* trees = NewSection<PVSRenderSection>();
    ASSERT_TRUE(rocks->TryAddObject(m_source->GetObjectManager().GetAt(0)));
    ASSERT_TRUE(trees->TryAddObject(m_source->GetObjectManager().GetAt(4)));
    m_pvs->SetVisibleSet({1, 5, 6});
    Frame();
    ZUN::CPVSVisibility* visibility = m_scene->GetPvsVisibility();
    ASSERT_NE(visibility, nullptr);
    // In the first frame the blocks were merely built, so no culling has asked for visibility yet.
    EXPECT_EQ(visibility->GetUpdateCount(), 0u);
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        // Both sections cull in every frame, yet the counter goes up by one: whichever comes first
        // does the update and the other reuses it.
        EXPECT_EQ(visibility->GetUpdateCount(), uint32_t(frame));
        EXPECT_EQ(visibility->GetLastCamera(), m_camera);
        // The mark has to be cleared again by the end of the frame, or the next frame would keep
        // the old answer.
        EXPECT_FALSE(m_scene->IsPvsUpdatedThisFrame());
    }
    // Each section registered its block once, and reads its own range of the answer.
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(visibility->GetRegistrationCount(i), 1u) << i;
    // The visible set is {1, 5, 6}. Index 1 is slot 1 of the rocks; 5 and 6 are the slots 5 - 4 =
    // 1 and 6 - 4 = 2 of the trees.
    EXPECT_EQ(Flags(rocks), (std::vector<uint32_t>{0, 1, 0, 0}));
    EXPECT_EQ(Flags(trees), (std::vector<uint32_t>{0, 1, 1}));
    EXPECT_EQ(visibility->GetVisibilityThreshold(), 0u);
}

TEST_F(PVSSections, OnlyTheEnvironmentMapSectionRegistersObjectsCastIntoItAlone)
{
    Scenery("Rocks");
    ZUN::CObject3d* envOnly = Scenery("Rocks");
    envOnly->SetProperty(ZUN::Hash64("EnvCastOnly"), GVariant::FromBool(true));
    ZUN::CObject3d* reflexOnly = Scenery("Rocks");
    reflexOnly->SetProperty(ZUN::Hash64("ReflexOnly"), GVariant::FromBool(true));
    m_world->SetSourceWorld(m_source);

    struct Case {
        const char* name;
        CWorldRenderSection* section;
        bool envRegistered;
    };
    const Case cases[] = {
        {"PVS", NewSection<PVSRenderSection>(), false},
        {"Grass", NewSection<GrassPVSRenderSection>(), false},
        {"EnvmapPVS", NewSection<EnvmapPVSRenderSection>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per section: each registers into its own visibility object.
        auto* scene = MemNew<CDefaultWorldScene>();
        ZUN::ObjectRef::AddRef(scene);
        ASSERT_TRUE(scene->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
        // The steps of a frame are called one at a time here, for this scene and this section
        // alone, because Frame would drive all three sections at once.
        scene->Update(0.0f, 0.0f);
        auto* s = static_cast<PVSRenderSection*>(c.section);
        s->SetScene(scene);
        ASSERT_TRUE(s->TryAddObject(m_source->GetObjectManager().GetAt(0)));
        // This builds the block, and CullTask, run directly on this thread, then registers its
        // objects. Without the synchronisation there would be no block to register.
        s->SyncPhase();
        s->SetCullingCamera(m_camera);
        s->CullTask();
        ZUN::CPVSVisibility* visibility = scene->GetPvsVisibility();
        EXPECT_EQ(visibility->IsRegistered(0), true);
        EXPECT_EQ(visibility->IsRegistered(1), c.envRegistered);
        // Objects only for reflections stay out of sections that draw none.
        EXPECT_FALSE(visibility->IsRegistered(2));
        // The section lives on until TearDown, so its link to this scene is cut before the scene
        // is released.
        s->SetScene(nullptr);
        scene->DetachFromWorld();
        ZUN::ObjectRef::Release(scene);
    }
}

TEST_F(PVSSections, TheEnvironmentMapSectionDrawsNothingWithoutFlagsGiven)
{
    Scenery("Rocks");
    Scenery("Rocks");
    m_world->SetSourceWorld(m_source);
    EnvmapPVSRenderSection* s = NewSection<EnvmapPVSRenderSection>();
    ASSERT_TRUE(s->TryAddObject(m_source->GetObjectManager().GetAt(0)));
    Frame();
    Frame();
    ASSERT_TRUE(s->IsSetUp());
    EXPECT_EQ(s->GetObjects().GetSize(), 2u);
    // This kind of section does no culling of its own: after two frames it has objects but no
    // flags, and the scene's visibility was not updated. It depends on the caller's flags, and
    // without them it draws nothing.
    EXPECT_EQ(s->GetVisibilityFlags().Count(), 0u);
    EXPECT_EQ(m_scene->GetPvsVisibility()->GetUpdateCount(), 0u);
    EXPECT_EQ(Draws(s), 0u);
    // One flag per slot, so only the second object is drawn.
    const uint32_t faceFlags[] = {0, 1};
    m_device.BeginFrame();
    s->Render(&m_device, m_camera, faceFlags, 0, 0.0f, 0.0f);
    EXPECT_EQ(DrawEvents(), 1u);
}

TEST_F(PVSSections, VisibleInstancingModelsArePreparedEveryFifthFrameAndNewOnesAtOnce)
{
    std::vector<ZUN::CInstancingLODModel3d*> models;
    for (int i = 0; i < 7; ++i) {
        auto* model = Hold(new ZUN::CInstancingLODModel3d());
        // Both switches at 0 leave the model without a fixed level, which makes it a candidate for
        // preparing.
        model->GetConfig()->m_bFirstSwitch = 0;
        model->GetConfig()->m_bSecondSwitch = 0;
        Scenery("Rocks", model);
        models.push_back(model);
    }
    m_world->SetSourceWorld(m_source);
    // A model with a fixed level is never prepared here.
    models[4]->GetConfig()->m_bFirstSwitch = 1;
    PVSRenderSection* s = NewSection<PVSRenderSection>();
    ASSERT_TRUE(s->TryAddObject(models[0]));
    // Model 4 is visible but has a fixed level, and model 2 is not visible. Both must stay at a
    // count of 0, each for its own reason.
    m_pvs->SetVisibleSet({0, 1, 4});
    Frame(); // built: nothing prepared while the objects just changed
    for (auto* m : models) EXPECT_EQ(m->GetPrepareCount(), 0u);
    std::vector<uint32_t> prepared0, prepared1, prepared3;
    for (int frame = 0; frame < 10; ++frame) {
        // The set changes before the frame runs, so this same frame's culling picks it up and its
        // synchronisation publishes it.
        if (frame == 6) m_pvs->SetVisibleSet({0, 1, 3, 4});
        Frame();
        prepared0.push_back(models[0]->GetPrepareCount());
        prepared1.push_back(models[1]->GetPrepareCount());
        prepared3.push_back(models[3]->GetPrepareCount());
    }
    // Slot 0 is prepared when the slice comes round to 0, slot 1 at slice 1 (everything
    // counted as visible since the block was built, so neither is new).
    EXPECT_EQ(prepared0, (std::vector<uint32_t>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(prepared1, (std::vector<uint32_t>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
    // Model 3 comes into view on the seventh frame and is prepared then, not at its slice.
    EXPECT_EQ(prepared3, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(models[2]->GetPrepareCount(), 0u);
    EXPECT_EQ(models[4]->GetPrepareCount(), 0u);
    EXPECT_NE(models[0]->GetLastCamera(), nullptr);
    // The models are prepared with a camera that is not the one passed to Update, which fits the
    // private copy a visibility section has.
    EXPECT_NE(models[0]->GetLastCamera(), m_camera);

    // A world reset prepares every visible model at once.
    const uint32_t before = models[2 + 1]->GetPrepareCount() + models[0]->GetPrepareCount() +
                            models[1]->GetPrepareCount();
    // The render phase runs alone, with the flags of the last frame. Models 0, 1 and 3 gain one
    // preparation each whatever the slice; the fixed model 4 and the invisible model 2 gain none.
    s->SetResetFlag(true);
    s->RenderPhase();
    EXPECT_EQ(models[0]->GetPrepareCount() + models[1]->GetPrepareCount() + models[3]->GetPrepareCount(), before + 3);
}

class GrassSection : public PVSSections {
protected:
    // A grass object at distance `x` along the x axis from the camera at the origin.
    ZUN::CObject3d* Tuft(float x, const char* technique)
    {
        auto* object = Hold(new ZUN::CObject3d());
        ZUN::Material* material = NewMaterial();
        material->SetTechniqueByName(technique);
        object->AddMesh(Hold(new ZUN::CMesh(material)));
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation({x, 0.0f, 0.0f});
        object->SetLocalMatrix(m);
        Scenery("Grass", object);
        return object;
    }
    // Looks the active technique up by its handle in the effect and returns a copy of its name, or
    // an empty string if the effect does not know the handle. The object must have at least one
    // mesh.
    static std::string Technique(const ZUN::CObject3d* o)
    {
        const ZUN::Material* material = (*o->GetMeshArray())[0]->GetMaterial();
        const auto* t = material->GetEffect()->FindTechnique(material->GetActiveTechniqueHandle());
        return t ? std::string(t->name.c_str()) : std::string();
    }
};

TEST_F(GrassSection, GrassDropsItsShadowsFromTheShadowRadiusOn)
{
    m_env->GrassSettings.EnableOptimization = true;
    m_env->GrassSettings.ShadowRadius = 25.0f;
    // The four distances cover the cases: 24.9 lies inside the radius of 25 and keeps its shadows,
    // 25.0 lies exactly on it and already loses them, 60 is left out of the visible set, and 3
    // starts without shadows although it is close.
    ZUN::CObject3d* near = Tuft(24.9f, "Grass");
    ZUN::CObject3d* edge = Tuft(25.0f, "Grass");
    ZUN::CObject3d* hidden = Tuft(60.0f, "Grass");
    ZUN::CObject3d* plainFirst = Tuft(3.0f, "Grass_NoShadows");
    m_world->SetSourceWorld(m_source);
    GrassPVSRenderSection* s = NewSection<GrassPVSRenderSection>();
    ASSERT_TRUE(s->TryAddObject(near));
    ASSERT_TRUE(s->TryAddObject(plainFirst));
    Frame();
    m_pvs->SetVisibleSet({0, 1, 3});
    Frame();
    // The techniques are switched while the section draws, not in Frame, so this draw has to come
    // before the checks.
    Draws(s);
    EXPECT_TRUE(s->IsOptimisationApplied());
    EXPECT_EQ(Technique(near), "Grass");
    EXPECT_EQ(Technique(edge), "Grass_NoShadows");
    // Invisible grass is left as it is.
    EXPECT_EQ(Technique(hidden), "Grass");
    // Added with its plain technique active, it still knows "Grass" as its shadowed one.
    EXPECT_EQ(Technique(plainFirst), "Grass");

    // Turning the optimisation off gives every object its shadows back, once.
    m_env->GrassSettings.EnableOptimization = false;
    (*hidden->GetMeshArray())[0]->GetMaterial()->SetTechniqueByName("Grass_NoShadows");
    Draws(s);
    EXPECT_FALSE(s->IsOptimisationApplied());
    for (const ZUN::CObject3d* o : {near, edge, hidden, plainFirst}) EXPECT_EQ(Technique(o), "Grass");
    (*edge->GetMeshArray())[0]->GetMaterial()->SetTechniqueByName("Grass_NoShadows");
    // Shadows are given back at the change from on to off. A technique changed by hand afterwards
    // stays as it is, since later draws with the optimisation off touch nothing.
    Draws(s);
    EXPECT_EQ(Technique(edge), "Grass_NoShadows");
}

TEST_F(GrassSection, OnlyKnownGrassTechniquesArePaired)
{
    ZUN::CObject3d* grass = Tuft(1.0f, "Grass");
    ZUN::CObject3d* billboard = Tuft(2.0f, "GrassBillboard");
    ZUN::CObject3d* other = Tuft(3.0f, "Main");
    auto* bare = Hold(new ZUN::CObject3d());
    bare->SetProperty(ZUN::Hash64("ZUN_Category"), GVariant::FromText("Grass"));
    // Added directly, because Scenery would give the object a mesh. The section has to accept
    // grass without any mesh and get through frames and draws with it.
    m_source->GetObjectManager().Add(bare);
    m_world->SetSourceWorld(m_source);
    GrassPVSRenderSection* s = NewSection<GrassPVSRenderSection>();
    for (ZUN::CObject3d* o : {grass, billboard, other, bare}) EXPECT_TRUE(s->TryAddObject(o));
    const auto handle = [](const ZUN::CObject3d* o) {
        return (*o->GetMeshArray())[0]->GetMaterial()->GetActiveTechniqueHandle();
    };
    // Pairs become known when objects are added, so the lookup already works before the first
    // frame.
    EXPECT_NE(s->FindPlainTechnique(handle(grass)), nullptr);
    // The effect has no billboard technique without shadows: nothing to switch to.
    EXPECT_EQ(s->FindPlainTechnique(handle(billboard)), nullptr);
    // A technique outside the known grass names gets no partner, even on an object of the grass
    // category.
    EXPECT_EQ(s->FindPlainTechnique(handle(other)), nullptr);
    Frame();
    // All four are visible, so the section goes over the unpaired and the meshless objects too,
    // and must leave their techniques unchanged.
    m_pvs->SetVisibleSet({0, 1, 2, 3});
    Frame();
    Draws(s);
    EXPECT_EQ(Technique(other), "Main");
    EXPECT_EQ(Technique(billboard), "GrassBillboard");
}

} // namespace
