// The rear-view mirror: what the mirror camera sees of its range of the track, keeping only
// objects cast into mirrors and never instancing models, and the mirror drawn into its own
// targets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game3d/graphic_component/vehicle/RearViewScene.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Engine.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Objects3dManager.h"

namespace {

// A section that notes how it was drawn.
struct MirrorSection : RenderLib::CWorldRenderSection {
    uint32_t GetClassId() const override { return RenderLib::kSectionDefault; }
    // Keeps the state the section finds at the moment it is drawn, since the device's bindings can
    // differ once the scene's Render has returned. The pointers are compared by the tests and
    // owned elsewhere. The return value is whatever the test put in result, so a failing section
    // is made by setting it to 0.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t, float,
               float) override
    {
        ++renders;
        drawnInto = device->GetBoundColor(0);
        boundCount = device->GetBoundCount();
        seenCamera = camera;
        lastVisibility = visibility;
        return result;
    }
    int Update(ZUN::CCamera*, float, float) override { return 1; }
    int renders = 0, result = 1;
    ZUN::ITexture* drawnInto = nullptr;
    uint32_t boundCount = 0;
    ZUN::CCamera* seenCamera = nullptr;
    const uint32_t* lastVisibility = nullptr;
};

// Builds a working engine, target manager, world and scene for each test, plus a track and a
// source camera that a test hands to the world or the scene itself. Until it does, the world has
// no source and the scene no camera from here.
class RearViewScene : public ::testing::Test {
protected:
    // The order follows the dependencies: the targets need the engine, the world attaches to the
    // engine, and the scene's Initialize takes the targets and the world. A failed ASSERT leaves
    // early with the later members still null.
    void SetUp() override
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<RenderLib::PrivateRenderTargetManager>();
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), RenderLib::RenderTargetSettings()));
        m_world = MemNew<RenderLib::Base3dWorld>();
        // This reference belongs to the fixture and is paired with the Release in TearDown. The
        // scene and the sections are counted the same way.
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), nullptr));
        // The scene comes from the registry under its name's id, as the world's
        // configuration makes it.
        RenderLib::CWorldScene* made = RenderLib::SceneRegistry::GetInstance()->Create(CRearViewScene::kClassId);
        // The cast of a null pointer is null too, so the assert below covers both an id that is
        // not registered and one that makes another type.
        m_scene = dynamic_cast<CRearViewScene*>(made);
        ASSERT_NE(m_scene, nullptr);
        ZUN::ObjectRef::AddRef(m_scene);
        ASSERT_TRUE(m_scene->Initialize(&m_device, m_engine->GetThreadManager(), m_targets.get(), m_world, ""));
        m_track = MemNew<ZUN::CPVSWorld>();
        m_held.emplace_back(m_track);
        m_camera = new ZUN::CCamera();
        m_held.emplace_back(m_camera);
    }
    // Runs even when SetUp stopped at a failed ASSERT, hence the check on m_scene. Sections let go
    // of their links and the scene detaches while the world still exists; the held objects follow,
    // and the engine goes before the targets.
    void TearDown() override
    {
        for (MirrorSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        m_sections.clear();
        if (m_scene) {
            m_scene->DetachFromWorld();
            ZUN::ObjectRef::Release(m_scene);
        }
        ZUN::ObjectRef::Release(m_world);
        m_held.clear();
        m_engine.reset();
        m_targets.reset();
    }
    // Makes a section, registers it with the scene under the given visibility mode, and runs one
    // thread manager frame before returning. The name matters, because the scene picks out the
    // static section by it. The pointer stays valid until TearDown, which drops the reference
    // taken here.
    MirrorSection* Section(const char* name, uint32_t visibility)
    {
        auto* s = MemNew<MirrorSection>();
        ZUN::ObjectRef::AddRef(s);
        s->SetEnableFlags(3);
        s->SetName(name);
        s->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        m_sections.push_back(s);
        ZUN::CGrowableArray<RenderLib::SceneEntryDesc> descs;
        descs.EmplaceBack(s, visibility, RenderLib::SceneEntryTargets{0, 0, 0, 0, 2, 0});
        EXPECT_TRUE(m_scene->AddRenderSections(descs));
        m_engine->GetThreadManager()->RunFrame();
        return s;
    }
    size_t Count(ZUN::RenderEventKind kind) const
    {
        size_t n = 0;
        // The comparison adds 1 for a matching event and 0 for another.
        for (const ZUN::RenderEvent& e : m_device.GetEvents()) n += e.kind == kind;
        return n;
    }
    // Adds an object whose track index is its place in the order of calls, starting at 0; the
    // visible sets and ranges in the tests rely on that. A negative cast leaves the property
    // unset, 0 sets it to false, and a positive value sets it to true.
    ZUN::CObject3d* TrackObject(int cast, ZUN::CObject3d* object = nullptr)
    {
        if (!object) object = new ZUN::CObject3d();
        m_held.emplace_back(object);
        if (cast >= 0) object->SetProperty(ZUN::Hash64("RearViewMirrorCast"), ZUN::GVariant::FromBool(cast != 0));
        m_track->GetObjectManager().Add(object);
        return object;
    }
    void Update()
    {
        m_scene->Update(0.0f, 0.0f);
        // Waits for the world's tasks, so that the tests can read the lists and the camera
        // straight after this helper.
        m_world->WaitForTasks();
    }
    // Copies into a vector so that gtest can compare and print the contents, including their
    // order.
    static std::vector<uint32_t> List(const ZUN::CGrowableArray<uint32_t>& a)
    {
        return std::vector<uint32_t>(a.Data(), a.Data() + a.Count());
    }

    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<RenderLib::PrivateRenderTargetManager> m_targets;
    std::vector<MirrorSection*> m_sections;
    RenderLib::Base3dWorld* m_world = nullptr;
    CRearViewScene* m_scene = nullptr;
    ZUN::CRenderDevice m_device;
    ZUN::CPVSWorld* m_track = nullptr;
    ZUN::CCamera* m_camera = nullptr;
    // One reference for each track object, camera and world, so that the raw pointers used by the
    // tests stay valid until TearDown clears them together.
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
};

TEST_F(RearViewScene, MirrorListsOnlyVisibleMirrorCastObjectsOfItsRange)
{
    TrackObject(1);                                  // 0: listed
    TrackObject(-1);                                 // 1: no property, never listed
    TrackObject(0);                                  // 2: cast off
    TrackObject(1, new ZUN::CInstancingLODModel3d()); // 3: instancing model
    TrackObject(1);                                  // 4: not visible
    TrackObject(1);                                  // 5: beyond the range
    TrackObject(1);                                  // 6: listed
    // The set is deliberately unsorted, with 6 first, so that the results below also show which
    // order the lists keep.
    m_track->SetVisibleSet({6, 0, 1, 2, 3, 5});
    m_world->SetSourceWorld(m_track);
    m_scene->SetMirrorCamera(m_camera);
    m_scene->SetPVSRange(0, 4);
    Update();
    EXPECT_EQ(List(m_scene->GetVisibleIndices()), (std::vector<uint32_t>{0, 1, 2, 3}));
    // Of the four visible indices in the range, 1 lacks the property, 2 has it set to false and 3
    // is an instancing model, which leaves 0.
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{0}));

    // Both ends belong to the range: 6 is listed although it is the end. Indices 2 and 3 are
    // visible here but filtered out, and 6 comes before 5 because the list follows the visible set
    // and is not sorted by index.
    m_scene->SetPVSRange(2, 6);
    Update();
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{6, 5}));
    // A range reaching the last index keeps its end.
    m_scene->SetPVSRange(0, CRearViewScene::kNoRange);
    Update();
    // Nothing is cut off by the range now, so the three objects that pass the filter appear in the
    // order of the visible set.
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{6, 0, 5}));
}

TEST_F(RearViewScene, WithoutCameraOrRangeTheListStays)
{
    TrackObject(1);
    TrackObject(1);
    m_track->SetVisibleSet({0});
    m_world->SetSourceWorld(m_track);
    m_scene->SetMirrorCamera(m_camera);
    // No range asked: no query at all.
    Update();
    EXPECT_EQ(m_track->GetRangeQueryCount(), 0u);
    m_scene->SetPVSRange(0, 1);
    Update();
    EXPECT_EQ(m_track->GetRangeQueryCount(), 1u);
    ASSERT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{0}));

    m_scene->SetMirrorCamera(nullptr);
    // The visible set changes from 0 to 1, so a list that was rebuilt would show 1. Finding 0
    // together with an unchanged query count proves that the update left the list alone.
    m_track->SetVisibleSet({1});
    Update();
    EXPECT_EQ(m_track->GetRangeQueryCount(), 1u);
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{0}));
    // A world that is no visibility database leaves it too.
    auto* plain = MemNew<ZUN::CWorld>();
    m_held.emplace_back(plain);
    m_world->SetSourceWorld(plain);
    m_scene->SetMirrorCamera(m_camera);
    Update();
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{0}));
    m_world->SetSourceWorld(nullptr);
}

} // namespace

// In these matrices row 1 is up, row 2 is forward and row 3 is the position. The rear camera makes
// a half turn about the vertical, which reverses forward and keeps up and position. The factor
// 0.017453292 turns degrees into radians.
TEST_F(RearViewScene, TheRearCameraStandsOnTheSourceCameraAndLooksBack)
{
    ZUN::CCamera* rear = m_scene->GetRearCamera();
    ASSERT_NE(rear, nullptr);
    EXPECT_FLOAT_EQ(rear->GetFov(), 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(rear->GetFar(), 1000.0f);

    // Along +Z from the origin, then turned a quarter about Y and moved.
    ZUN::GMatrix quarter = ZUN::GMatrix::IDENTITY;
    // Row 2 becomes (1, 0, 0), so the source looks along +X and the rear camera has to look along
    // -X from the same point, (5, 2, 0).
    quarter.m[0][0] = 0.0f;
    quarter.m[0][2] = -1.0f;
    quarter.m[2][0] = 1.0f;
    quarter.m[2][2] = 0.0f;
    quarter.m[3][0] = 5.0f;
    quarter.m[3][1] = 2.0f;
    struct Case {
        ZUN::GMatrix source;
        ZUN::GVector3 forward, position;
    } cases[] = {
        {ZUN::GMatrix::IDENTITY, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}},
        {quarter, {-1.0f, 0.0f, 0.0f}, {5.0f, 2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        m_camera->SetLocalMatrix(c.source);
        // The camera is handed over again after each change of its matrix. The lens values checked
        // below are the mirror's own and replace the initial 90 degrees and 1000 far distance.
        m_scene->TakeCamera(m_camera);
        m_scene->SetFlags(m_scene->GetFlags() | 1);
        Update();
        const ZUN::GMatrix& m = rear->GetLocalMatrix();
        EXPECT_FLOAT_EQ(m.m[2][0], c.forward.x);
        EXPECT_FLOAT_EQ(m.m[2][1], c.forward.y);
        EXPECT_FLOAT_EQ(m.m[2][2], c.forward.z);
        EXPECT_FLOAT_EQ(m.m[1][1], 1.0f) << "still upright";
        EXPECT_FLOAT_EQ(m.m[3][0], c.position.x);
        EXPECT_FLOAT_EQ(m.m[3][1], c.position.y);
        EXPECT_FLOAT_EQ(rear->GetFov(), 60.0f * 0.017453292f);
        EXPECT_FLOAT_EQ(rear->GetAspect(), 1.51f);
        EXPECT_FLOAT_EQ(rear->GetNear(), 0.5f);
        EXPECT_FLOAT_EQ(rear->GetFar(), 150.0f);
    }
}

// Flag i stands for object 100 + i, and the range 100 to 109 includes both ends, which gives ten
// flags. Of the visible objects, 100 and 105 set flags 0 and 5; 107 is visible but not cast into
// mirrors, and 3 and 112 lie outside the range.
TEST_F(RearViewScene, TheStaticRangeBecomesOneFlagPerObjectShownInTheMirror)
{
    for (int i = 0; i < 110; ++i) TrackObject(i == 107 ? 0 : 1);
    m_track->SetNamedRange("Static", 100, 109);
    m_track->SetVisibleSet({3, 100, 105, 107, 112});
    m_world->SetSourceWorld(m_track);
    // The range is looked up at the first synchronisation, then used by the next update.
    m_scene->SyncPhase();
    Update();
    m_scene->SyncPhase();
    const ZUN::CGrowableArray<uint32_t>& flags = m_scene->GetStaticVisibilityFlags();
    ASSERT_EQ(flags.Count(), 10u);
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(flags[i], (i == 0 || i == 5) ? 1 : 0) << i;

    // Without the visibility database the flags and the list are emptied.
    m_world->SetSourceWorld(nullptr);
    // One synchronisation is enough to empty both, with no update in between.
    m_scene->SyncPhase();
    EXPECT_EQ(m_scene->GetStaticVisibilityFlags().Count(), 0u);
    EXPECT_EQ(m_scene->GetMirrorIndices().Count(), 0u);
}

TEST_F(RearViewScene, WithoutTargetsTheSceneIsNotUsable)
{
    RenderLib::CWorldScene* made = RenderLib::SceneRegistry::GetInstance()->Create(CRearViewScene::kClassId);
    ASSERT_NE(made, nullptr);
    ZUN::ObjectRef::AddRef(made);
    EXPECT_FALSE(made->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
    // A scene whose Initialize failed is still detached and released like any other.
    made->DetachFromWorld();
    ZUN::ObjectRef::Release(made);

    // The set-up scene holds the mirror's three targets and looks through the whole colour one.
    EXPECT_EQ(m_scene->GetRearColourTarget(), m_targets->GetTarget(RenderLib::kTargetRearView));
    EXPECT_EQ(m_scene->GetRearDepthTarget(), m_targets->GetTarget(RenderLib::kTargetRearViewDepth));
    EXPECT_EQ(m_scene->GetRearSecondTarget(), m_targets->GetTarget(RenderLib::kTargetRearViewSecond));
    ASSERT_NE(m_scene->GetRearColourTarget(), nullptr);
    EXPECT_EQ(m_scene->GetRearCamera()->GetViewport().Width, m_scene->GetRearColourTarget()->GetWidth());
    EXPECT_EQ(m_scene->GetRearCamera()->GetViewport().Height, m_scene->GetRearColourTarget()->GetHeight());
}

// The mirror's camera is the engine's camera class, made by its object manager once a scene.
TEST_F(RearViewScene, TheRearCameraComesFromTheEngineObjectManager)
{
    // The count is static and already includes cameras made for the fixture's own scene, so the
    // test compares the difference and not the total.
    const uint32_t before = ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera);
    RenderLib::CWorldScene* made = RenderLib::SceneRegistry::GetInstance()->Create(CRearViewScene::kClassId);
    ASSERT_NE(made, nullptr);
    ZUN::ObjectRef::AddRef(made);
    ASSERT_TRUE(made->Initialize(&m_device, m_engine->GetThreadManager(), m_targets.get(), m_world, ""));
    const ZUN::CCamera* rear = static_cast<CRearViewScene*>(made)->GetRearCamera();
    ASSERT_NE(rear, nullptr);
    EXPECT_EQ(rear->GetClassId(), ZUN::CCamera::kClassCamera);
    // The scene's own render camera and the mirror's.
    EXPECT_EQ(ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera), before + 2);
    EXPECT_EQ(static_cast<CRearViewScene*>(made)->GetRenderCamera()->GetClassId(), ZUN::CCamera::kClassCamera);
    made->DetachFromWorld();
    ZUN::ObjectRef::Release(made);
}

TEST_F(RearViewScene, TheMirrorIsDrawnIntoItsOwnTargetsWithItsStaticFlags)
{
    for (int i = 0; i < 4; ++i) TrackObject(1);
    m_track->SetNamedRange("Static", 0, 3);
    m_track->SetVisibleSet({1, 2});
    m_world->SetSourceWorld(m_track);
    // This section and the cars share the same visibility mode, so the name alone decides that
    // this one receives the static flags. With the range 0 to 3 and objects 1 and 2 visible, those
    // flags are 0, 1, 1, 0.
    MirrorSection* statics = Section("RearViewOpaqueStaticSection", RenderLib::kEachObject);
    MirrorSection* skipped = Section("RearViewSky", RenderLib::kSkipVisibility);
    MirrorSection* cars = Section("RearViewCars", RenderLib::kEachObject);
    m_scene->TakeCamera(m_camera);
    m_scene->SyncPhase();
    // Bit 2 lets Render draw: with the value 1, further down, it draws nothing.
    m_scene->SetFlags(3);
    Update();
    m_scene->SyncPhase();

    m_device.BeginFrame();
    EXPECT_EQ(m_scene->Render(&m_device, 0.0f, 0.0f), 1);
    for (MirrorSection* s : {statics, skipped, cars}) {
        EXPECT_EQ(s->renders, 1);
        EXPECT_EQ(s->drawnInto, m_scene->GetRearColourTarget()) << s->GetName().c_str();
        EXPECT_EQ(s->boundCount, 2u) << "rear colour and second colour";
        // Sections see the render camera, which takes over the rear camera at the synchronisation,
        // and not the rear camera that Update moves.
        EXPECT_EQ(s->seenCamera, m_scene->GetRenderCamera());
    }
    // The same pointer is expected, so the scene passes its own array and not a copy. The assert
    // also has to hold before the array is indexed below.
    ASSERT_EQ(statics->lastVisibility, m_scene->GetStaticVisibilityFlags().Data());
    EXPECT_EQ(statics->lastVisibility[1], 1u);
    EXPECT_EQ(statics->lastVisibility[3], 0u);
    EXPECT_EQ(skipped->lastVisibility, nullptr);
    EXPECT_NE(cars->lastVisibility, statics->lastVisibility);
    EXPECT_EQ(Count(ZUN::RenderEventKind::kClear), 1u);
    bool whiteClear = false, resolved = false;
    // One clear is expected, so its result is simply assigned. Several resolves may occur, so that
    // result is accumulated and one with the right flags is enough.
    for (const ZUN::RenderEvent& e : m_device.GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kClear)
            whiteClear = e.colour == ZUN::GColor::FromARGB(0xFFFFFFFFu) && (e.flags & 3) == 3;
        if (e.kind == ZUN::RenderEventKind::kResolve) resolved = resolved || e.flags == CRearViewScene::kResolveFlags;
    }
    EXPECT_TRUE(whiteClear);
    EXPECT_TRUE(resolved);
    EXPECT_FALSE(m_device.IsInScene());

    // A failing section fails the mirror; the others still draw.
    cars->result = 0;
    EXPECT_EQ(m_scene->Render(&m_device, 0.0f, 0.0f), 0);
    EXPECT_EQ(skipped->renders, 2);
    // The render flag clear: nothing drawn, success.
    m_scene->SetFlags(1);
    EXPECT_EQ(m_scene->Render(&m_device, 0.0f, 0.0f), 1);
    EXPECT_EQ(statics->renders, 2);
}

// No source world is set, so there are no static flags to pass. The static section is then not
// called at all, while the other one draws and Render still reports success.
TEST_F(RearViewScene, WithoutAVisibilityDatabaseTheStaticSectionDrawsNothing)
{
    MirrorSection* statics = Section("RearViewOpaqueStaticSection", RenderLib::kEachObject);
    MirrorSection* other = Section("RearViewCars", RenderLib::kEachObject);
    m_scene->SetFlags(3);
    m_scene->SyncPhase();
    EXPECT_EQ(m_scene->Render(&m_device, 0.0f, 0.0f), 1);
    EXPECT_EQ(statics->renders, 0);
    EXPECT_EQ(other->renders, 1);
}

// The view travels in two steps: Update turns the source camera into the rear camera, and
// SyncPhase copies that to the render camera. The half turn gives -1 in the forward row, while the
// position 7 is kept.
TEST_F(RearViewScene, TheRenderCameraTakesTheRearCameraAtTheSynchronisation)
{
    ZUN::GMatrix moved = ZUN::GMatrix::IDENTITY;
    moved.m[3][2] = 7.0f;
    m_camera->SetLocalMatrix(moved);
    m_scene->TakeCamera(m_camera);
    m_scene->SetFlags(3);
    Update();
    m_scene->SyncPhase();
    ZUN::CCamera* render = m_scene->GetRenderCamera();
    ASSERT_NE(render, nullptr);
    EXPECT_FLOAT_EQ(render->GetLocalMatrix().m[2][2], -1.0f) << "looking back";
    EXPECT_FLOAT_EQ(render->GetLocalMatrix().m[3][2], 7.0f);
    EXPECT_FLOAT_EQ(render->GetFov(), 60.0f * 0.017453292f);
}
