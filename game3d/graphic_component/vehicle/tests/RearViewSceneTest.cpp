// The rear-view mirror's list: what the mirror camera sees of its range of the track,
// keeping only objects cast into mirrors and never instancing models.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game3d/graphic_component/vehicle/RearViewScene.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Engine.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/RenderDevice.h"

namespace {

class RearViewScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_world = MemNew<RenderLib::Base3dWorld>();
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), nullptr));
        // The scene comes from the registry under its name's id, as the world's
        // configuration makes it.
        RenderLib::CWorldScene* made = RenderLib::SceneRegistry::GetInstance()->Create(CRearViewScene::kClassId);
        m_scene = dynamic_cast<CRearViewScene*>(made);
        ASSERT_NE(m_scene, nullptr);
        ZUN::ObjectRef::AddRef(m_scene);
        ASSERT_TRUE(m_scene->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
        m_track = MemNew<ZUN::CPVSWorld>();
        m_held.emplace_back(m_track);
        m_camera = new ZUN::CCamera();
        m_held.emplace_back(m_camera);
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->DetachFromWorld();
            ZUN::ObjectRef::Release(m_scene);
        }
        ZUN::ObjectRef::Release(m_world);
        m_held.clear();
        m_engine.reset();
    }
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
        m_world->WaitForTasks();
    }
    static std::vector<uint32_t> List(const ZUN::CGrowableArray<uint32_t>& a)
    {
        return std::vector<uint32_t>(a.Data(), a.Data() + a.Count());
    }

    std::unique_ptr<ZUN::CEngine> m_engine;
    RenderLib::Base3dWorld* m_world = nullptr;
    CRearViewScene* m_scene = nullptr;
    ZUN::CRenderDevice m_device;
    ZUN::CPVSWorld* m_track = nullptr;
    ZUN::CCamera* m_camera = nullptr;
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
    m_track->SetVisibleSet({6, 0, 1, 2, 3, 5});
    m_world->SetSourceWorld(m_track);
    m_scene->SetMirrorCamera(m_camera);
    m_scene->SetPVSRange(0, 4);
    Update();
    EXPECT_EQ(List(m_scene->GetVisibleIndices()), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{0}));

    m_scene->SetPVSRange(2, 6);
    Update();
    EXPECT_EQ(List(m_scene->GetMirrorIndices()), (std::vector<uint32_t>{6, 5}));
    // A range reaching the last index keeps its end.
    m_scene->SetPVSRange(0, CRearViewScene::kNoRange);
    Update();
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

TEST_F(RearViewScene, TheRearCameraStandsOnTheSourceCameraAndLooksBack)
{
    ZUN::CCamera* rear = m_scene->GetRearCamera();
    ASSERT_NE(rear, nullptr);
    EXPECT_FLOAT_EQ(rear->GetFov(), 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(rear->GetFar(), 1000.0f);

    // Along +Z from the origin, then turned a quarter about Y and moved.
    ZUN::GMatrix quarter = ZUN::GMatrix::IDENTITY;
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
    const ZUN::CGrowableArray<uint8_t>& flags = m_scene->GetStaticVisibilityFlags();
    ASSERT_EQ(flags.Count(), 10u);
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(flags[i], (i == 0 || i == 5) ? 1 : 0) << i;

    // Without the visibility database the flags and the list are emptied.
    m_world->SetSourceWorld(nullptr);
    m_scene->SyncPhase();
    EXPECT_EQ(m_scene->GetStaticVisibilityFlags().Count(), 0u);
    EXPECT_EQ(m_scene->GetMirrorIndices().Count(), 0u);
}
