// The environment-map scene: which cube faces a frame renders, the static environment
// casters it culls per face, and the flags of each face handed to its visibility-set section.
#include "libs/renderlib/scene/EnvMapScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/EnvmapPVSRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Engine.h"
#include "platform/render/Objects3dManager.h"
#include "platform/render/PVSVisibility.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/WorldManager.h"

using namespace RenderLib;

namespace {

// Keeps what each face's render hands the section.
struct RecordingFaceSection : EnvmapPVSRenderSection {
    // Copies what it is handed, because the tests read the calls after the frame, when the
    // pointed-to flags and the culling state may have changed.
    int Render(ZUN::CRenderDevice*, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex, float,
               float) override
    {
        // The visibility pointer carries no length, so face 0's flag count from the owning scene
        // is used for whichever face is being drawn. Without a scene of this type the length is 0
        // and nothing is read through the pointer.
        const auto* scene = dynamic_cast<CEnvMapScene*>(GetScene());
        const size_t n = scene ? scene->GetFaceVisibleFlags(0).Count() : 0;
        // An empty flags vector can mean either a null pointer or a count of zero. The
        // inverted-cull state is sampled here, during the render, since the section has its own
        // winding back by the time the frame ends.
        calls.push_back({visibility ? std::vector<uint32_t>(visibility, visibility + n) : std::vector<uint32_t>{},
                         firstIndex, GetInvertedCull(), camera});
        return 1;
    }
    struct Call {
        std::vector<uint32_t> flags;
        uint32_t first;
        bool invertedCull;
        ZUN::CCamera* camera;
    };
    std::vector<Call> calls;
};

// Owns a full engine, world and environment-map scene for each test. Tests of the face choice call
// only Update and read the write mask; tests of culling and drawing add a recording section and go
// through Frame.
class EnvMapFaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWorldConstructionKinds();
        // Taken before anything is built, so that TearDown can demand the same number of live
        // render objects once everything is released.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), RenderTargetSettings()));
        m_world = MemNew<Base3dWorld>();
        // The fixture holds its own reference to the world, and to the scene below; TearDown gives
        // both back with Release.
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_env = SceneEnvSettings::Create();
        m_world->SetSceneEnvSettings(m_env);
        m_scene = MemNew<CEnvMapScene>();
        ZUN::ObjectRef::AddRef(m_scene);
        // Comes last because it takes the engine's thread manager, the initialised targets and the
        // attached world.
        ASSERT_TRUE(m_scene->Initialize(&m_device, m_engine->GetThreadManager(), m_targets.get(), m_world, ""));
    }
    void TearDown() override
    {
        // Only tests that called AddSection have a section. Its links are dropped before the
        // fixture's reference to it.
        if (m_section) {
            m_section->ReleaseLinks();
            ZUN::ObjectRef::Release(m_section);
        }
        // The scene leaves the world while the world is still referenced, which is why the world
        // is released further down.
        m_scene->DetachFromWorld();
        ZUN::ObjectRef::Release(m_scene);
        // The world lets go of its source before m_held drops the references that Source took on
        // it and its objects.
        m_world->SetSourceWorld(nullptr);
        m_held.clear();
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        m_targets.reset();
        // Must stay after every release above: a render object still alive here counts as a leak
        // and fails the test.
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    // Keeps the object referenced until TearDown and returns the raw pointer, so that creation can
    // be nested inside another call.
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    // A source world of objects described by their category and whether they cast into the
    // environment map; `visible` is the scripted visible set.
    ZUN::CPVSWorld* Source(const std::vector<std::pair<const char*, bool>>& objects, std::vector<uint32_t> visible)
    {
        auto* source = Hold(MemNew<ZUN::CPVSWorld>());
        for (const auto& [category, caster] : objects) {
            auto* o = Hold(new ZUN::CObject3d());
            // All objects share one box, so the box cannot tell them apart; what is visible comes
            // from the scripted set alone.
            o->SetBoundingBox({{-1, -1, -1}, {1, 1, 1}});
            o->AddMesh(Hold(new ZUN::CMesh()));
            o->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText(category));
            // An object that does not cast has no EnvCast property at all, rather than one set to
            // false.
            if (caster) o->SetProperty(ZUN::Hash64("EnvCast"), ZUN::GVariant::FromBool(true));
            source->GetObjectManager().Add(o);
        }
        // The numbers in the set are positions in the order the objects were added above, starting
        // at 0.
        source->SetVisibleSet(visible);
        m_world->SetSourceWorld(source);
        return source;
    }
    // Call at most once per test, since TearDown releases just the one section kept in m_section.
    RecordingFaceSection* AddSection()
    {
        m_section = MemNew<RecordingFaceSection>();
        ZUN::ObjectRef::AddRef(m_section);
        m_section->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        m_section->SetEnableFlags(kEnableUpdate | kEnableRender);
        m_section->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        entries.EmplaceBack(m_section, kSkipVisibility, SceneEntryTargets{0, 0, 0, 0, 0, 0});
        EXPECT_TRUE(m_scene->AddRenderSections(entries));
        m_engine->GetThreadManager()->RunFrame();
        return m_section;
    }
    // One frame: update (with the culling), synchronisation, render.
    void Frame()
    {
        m_scene->Update(0.0f, 0.02f);
        m_world->WaitForTasks(); // the culling ran on the world's schedulers
        // Has to follow the wait: this step publishes the culling results that the render below
        // hands to the section.
        m_scene->SyncPhase();
        m_device.BeginFrame();
        m_scene->Render(&m_device, 0.0f, 0.02f);
    }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    Base3dWorld* m_world = nullptr;
    SceneEnvSettings* m_env = nullptr;
    CEnvMapScene* m_scene = nullptr;
    RecordingFaceSection* m_section = nullptr;
    // The device the scene draws to, separate from the engine's own, whose frame times the
    // recovery test sets.
    ZUN::CRenderDevice m_device;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
};

TEST_F(EnvMapFaces, FacesPerFrameGivesTheStrideBetweenAFramesFaces)
{
    // The stride is 6 divided by the faces asked for, rounded up, so the request is never
    // exceeded: 5 gives stride 2 and thus three faces, where rounding down would give 1 and all
    // six. Zero counts as one face, and anything above 6 ends at stride 1.
    const struct {
        int32_t facesPerFrame;
        uint32_t stride;
    } cases[] = {{0, 6}, {1, 6}, {2, 3}, {3, 2}, {5, 2}, {6, 1}, {40, 1}};
    for (const auto& c : cases) EXPECT_EQ(c.stride, CEnvMapScene::FaceStrideFor(c.facesPerFrame)) << c.facesPerFrame;
}

TEST_F(EnvMapFaces, OneFaceAFrameVisitsEveryFaceAndTwoAFrameTakeOppositeOnes)
{
    m_scene->SetFaceStride(6);
    uint32_t seen = 0;
    for (int frame = 0; frame < 6; ++frame) {
        m_scene->Update(0.0f, 0.02f);
        const uint32_t mask = m_scene->GetWriteFaceMask();
        EXPECT_EQ(1, __builtin_popcount(mask)) << frame;
        // Checked before the mask is added to seen, so a repeated face fails here. The test does
        // not depend on which face comes first.
        EXPECT_EQ(0u, seen & mask) << frame;
        seen |= mask;
    }
    EXPECT_EQ(CEnvMapScene::kAllFaces, seen);
    m_scene->SetFaceStride(3);
    for (int frame = 0; frame < 3; ++frame) {
        m_scene->Update(0.0f, 0.02f);
        const uint32_t mask = m_scene->GetWriteFaceMask();
        // Fatal on purpose: __builtin_ctz below is undefined for an empty mask.
        ASSERT_EQ(2, __builtin_popcount(mask)) << frame;
        const uint32_t low = uint32_t(__builtin_ctz(mask));
        // With stride 3 a frame takes faces n and n + 3. For example mask 18 has its lowest bit at
        // 1, and 2 + 16 gives 18 again.
        EXPECT_EQ(mask, (1u << low) | (1u << (low + 3))) << frame;
    }
    // A camera cut renders the whole cube that frame.
    m_scene->RequestReset();
    // The stride is still 3 here, so without the reset this update would choose two faces.
    m_scene->Update(0.0f, 0.02f);
    EXPECT_EQ(CEnvMapScene::kAllFaces, m_scene->GetWriteFaceMask());
}

TEST_F(EnvMapFaces, RecoveryAtRestKeepsEveryFaceEveryFrame)
{
    m_env->FramerateRecovery.Enabled = true;
    m_env->FramerateRecovery.EnvLowRateEnabled = true;
    // Recovery is switched on but no slow engine frame has run, so the stride of 1 must stand. The
    // full-recovery test below gets two faces from this same stride.
    m_scene->SetFaceStride(1);
    // With no recovery every face renders every frame.
    for (int frame = 0; frame < 3; ++frame) {
        m_scene->Update(0.0f, 0.02f);
        EXPECT_EQ(CEnvMapScene::kAllFaces, m_scene->GetWriteFaceMask());
    }
}

TEST_F(EnvMapFaces, TheFlyingFreeCameraRendersTheWholeCube)
{
    GiveFreeCameraItsMap(*m_engine, *m_world);
    // At this stride a frame normally takes one face, so a full mask in the loop can only come
    // from the free camera.
    m_scene->SetFaceStride(6);
    ZUN::CCamera camera;
    WorldFreeCamera& free = m_world->GetFreeCamera();
    free.SetEnabled(true);
    free.Update(&camera, 0.0f, 0.02f);
    ASSERT_TRUE(free.IsActive());
    for (int frame = 0; frame < 2; ++frame) {
        m_scene->Update(0.0f, 0.02f);
        EXPECT_EQ(CEnvMapScene::kAllFaces, m_scene->GetWriteFaceMask()) << frame;
    }
    free.SetEnabled(false);
    // The stride applies again from the first update after the camera is switched off; nothing
    // lingers from the full cubes.
    m_scene->Update(0.0f, 0.02f);
    EXPECT_EQ(1, __builtin_popcount(m_scene->GetWriteFaceMask()));
}

TEST_F(EnvMapFaces, FullRecoveryRendersAThirdOfTheCubeAFrame)
{
    m_env->FramerateRecovery.Enabled = true;
    m_env->FramerateRecovery.EnvLowRateEnabled = true;
    // Slow frames raise the world's recovery level to its top.
    m_engine->GetWorldManager()->AddWorld(m_world);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    for (int i = 0; i < 6; ++i) {
        // A tenth of a second per frame is reported to the engine's device before each engine
        // frame, and six such frames bring the level to 1.
        m_engine->GetRenderDevice()->SetTimes(0.0f, 1.0f / 10.0f);
        m_engine->RunFrame(0.0f, 0.1f);
    }
    // No engine frame runs between here and the end of the checks, so the level holds while the
    // strides are tried.
    ASSERT_EQ(1.0f, m_world->GetRecoveryLevel());
    const struct {
        uint32_t stride;
        int faces; // rendered each frame
    } cases[] = {{1, 2}, {2, 2}, {3, 2}, {6, 1}};
    // Full recovery acts as a minimum stride of 3: strides 1 and 2 are raised to it and give two
    // faces, while 6 is already sparser and keeps its single face.
    for (const auto& c : cases) {
        m_scene->SetFaceStride(c.stride);
        uint32_t seen = 0;
        for (int frame = 0; frame < 3; ++frame) {
            m_scene->Update(0.0f, 0.02f);
            const uint32_t mask = m_scene->GetWriteFaceMask();
            EXPECT_EQ(c.faces, __builtin_popcount(mask)) << c.stride << " " << frame;
            seen |= mask;
        }
        // Three frames of two faces cover the cube. At stride 6 three frames reach only three
        // faces, so that case is left out.
        if (c.stride < 6) EXPECT_EQ(CEnvMapScene::kAllFaces, seen) << c.stride;
    }
    // Without the low-rate switch the stride stands.
    m_env->FramerateRecovery.EnvLowRateEnabled = false;
    // The recovery level is still at its top here, so the full mask shows that the switch alone
    // decides.
    m_scene->SetFaceStride(1);
    m_scene->Update(0.0f, 0.02f);
    EXPECT_EQ(CEnvMapScene::kAllFaces, m_scene->GetWriteFaceMask());
    m_world->SetEnabledAll(ZUN::kWorldDisabled);
    m_engine->RunFrame(0.0f, 0.1f);
    // Undoes the AddWorld above, which TearDown does not do before it releases the world.
    m_engine->GetWorldManager()->RemoveWorld(m_world);
}

// The cube's faces are drawn through a camera the engine's object manager made as its
// camera class, square on the cube's first level, beside the scene's own render camera.
TEST_F(EnvMapFaces, TheFaceCameraComesFromTheEngineObjectManager)
{
    // Compared as a difference, because the fixture's scene has already been initialised by now.
    const uint32_t before = ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera);
    auto* scene = MemNew<CEnvMapScene>();
    ZUN::ObjectRef::AddRef(scene);
    ASSERT_TRUE(scene->Initialize(&m_device, m_engine->GetThreadManager(), m_targets.get(), m_world, ""));
    ZUN::CCamera* face = scene->GetFaceCamera();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetClassId(), ZUN::CCamera::kClassCamera);
    // One camera for the faces and one for the scene's own rendering.
    EXPECT_EQ(ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera), before + 2);
    ASSERT_NE(scene->GetRenderCamera(), nullptr);
    EXPECT_EQ(scene->GetRenderCamera()->GetClassId(), ZUN::CCamera::kClassCamera);
    EXPECT_EQ(face->GetViewport().Width, face->GetViewport().Height);
    EXPECT_GT(face->GetViewport().Width, 0u);
    // TearDown knows only the fixture's scene, so one made inside a test is detached and released
    // here, in the same order.
    scene->DetachFromWorld();
    ZUN::ObjectRef::Release(scene);
}

TEST_F(EnvMapFaces, ASceneThatCouldNotInitialiseRendersNothing)
{
    auto* broken = MemNew<CEnvMapScene>();
    ZUN::ObjectRef::AddRef(broken);
    // The missing target manager is what makes initialisation fail; the other arguments match the
    // fixture's.
    EXPECT_FALSE(broken->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
    EXPECT_FALSE(broken->IsReady());
    m_device.BeginFrame();
    // The shaders keep the capture point of the last cube that was rendered.
    m_device.SetEnvReflCenterWorld(ZUN::GVector4{5.0f, 6.0f, 7.0f, 1.0f});
    // Render is called despite the failure and must do nothing: no cube counted, no device event,
    // and the centre set above left as it was.
    broken->Render(&m_device, 0.0f, 0.02f);
    EXPECT_EQ(0u, broken->GetCubeMapManager().GetRenderCount());
    EXPECT_EQ(0u, m_device.GetEventCount());
    EXPECT_EQ(5.0f, m_device.GetEnvReflCenterWorld().x);
    broken->DetachFromWorld();
    ZUN::ObjectRef::Release(broken);
    // The fixture's scene did initialise and renders.
    EXPECT_TRUE(m_scene->IsReady());
    // Rendering needs no update or section beforehand to count as one cube render.
    m_scene->Render(&m_device, 0.0f, 0.02f);
    EXPECT_EQ(1u, m_scene->GetCubeMapManager().GetRenderCount());
}

TEST_F(EnvMapFaces, EachRenderedFaceHandsItsSectionTheCastersItSeesFromTheStaticRange)
{
    // Index:               0           1             2             3             4            5
    Source({{"Dynamic", true}, {"Static", false}, {"Static", true}, {"Static", false}, {"Static", true}, {"Static", false}},
           {0, 2, 3});
    RecordingFaceSection* section = AddSection();
    m_scene->SetFaceStride(1);
    Frame(); // the first synchronisation finds the range
    // The range runs from the first to the last static caster, both included. Object 0 casts but
    // is dynamic, and 5 is static but does not cast, so 2 to 4 remains; 3 lies inside it without
    // being a caster.
    EXPECT_EQ(2, m_scene->GetStaticFirst());
    EXPECT_EQ(4, m_scene->GetStaticLast());
    // Drops the calls of the first frame, so the six counted below belong to the second.
    section->calls.clear();
    Frame(); // culled in the update, published at the synchronisation, drawn
    ASSERT_EQ(CEnvMapScene::kFaces, section->calls.size());
    EXPECT_EQ(CEnvMapScene::kAllFaces, m_scene->GetCubeMapManager().GetLastFaceMask());
    for (const RecordingFaceSection::Call& call : section->calls) {
        // Flag i stands for world object 2 + i: 2 is a visible caster, 3 is visible but no
        // caster, 4 is a caster not visible.
        EXPECT_EQ((std::vector<uint32_t>{1, 0, 0}), call.flags);
        EXPECT_EQ(2u, call.first);
        EXPECT_TRUE(call.invertedCull);
        EXPECT_EQ(m_scene->GetCubeMapManager().GetFaceCamera(), call.camera);
    }
    EXPECT_FALSE(section->GetInvertedCull()) << "the section's own winding is given back";
    // The shaders learn the point the cube was captured around.
    m_scene->SetCapturePoint(3.0f, 1.5f, -2.0f);
    Frame();
    EXPECT_FLOAT_EQ(3.0f, m_device.GetEnvReflCenterWorld().x);
    EXPECT_FLOAT_EQ(1.5f, m_device.GetEnvReflCenterWorld().y);
    EXPECT_FLOAT_EQ(-2.0f, m_device.GetEnvReflCenterWorld().z);
    EXPECT_FLOAT_EQ(1.0f, m_device.GetEnvReflCenterWorld().w);
    ZUN::CPVSVisibility* pvs = m_scene->GetPvsVisibility();
    ASSERT_NE(nullptr, pvs);
    // Three frames have run by now with an unchanged range, and it was registered just once.
    EXPECT_EQ(1u, pvs->GetRangeRegistrationCount());
}

TEST_F(EnvMapFaces, WithoutAStaticCasterTheRangeIsEmptyAtZeroAndWithoutAVisibilityWorldItIsForgotten)
{
    Source({{"Static", false}, {"Static", false}}, {0, 1});
    RecordingFaceSection* section = AddSection();
    Frame();
    // With a source world but no static caster both ends are 0, which stays distinct from the -1
    // expected below when there is no source world.
    EXPECT_EQ(0, m_scene->GetStaticFirst());
    EXPECT_EQ(0, m_scene->GetStaticLast());
    m_world->SetSourceWorld(nullptr);
    // Cleared so that the final check speaks only for the frame without a source world.
    section->calls.clear();
    Frame();
    EXPECT_EQ(-1, m_scene->GetStaticFirst());
    EXPECT_EQ(0u, m_scene->GetFaceVisibleFlags(0).Count());
    // The environment-map section is skipped while there is no range.
    EXPECT_TRUE(section->calls.empty());
}

} // namespace
