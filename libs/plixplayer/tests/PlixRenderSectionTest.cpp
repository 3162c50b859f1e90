// The UI sections of a 3D world: the background layer shows only where a world lists its
// section, stretched over the whole target, and the scene camera is back afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "libs/plixplayer/PlixBackgroundRenderSection.h"
#include "libs/plixplayer/PlixRenderSection.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/Objects3dManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

// Drives the UI world sections against a real engine and judges them by the camera state and the
// events that the render device records. The fixture holds an engine, the Z2d manager, a 1920 by
// 1080 render target and a scene camera. A test creates a section by class id, may record a quad
// into the background layer and run the thread hooks that pass it on, and then renders the
// section. The expectations read the device's viewport, its projection and its draw events per
// target. Recording comes before the device's BeginFrame, and each section made is released by the
// test that made it.
class UiSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_manager = dynamic_cast<CXR_Z2dManager*>(ZUN::CWorldManager::Create(CXR_Z2dManager::kClassId));
        ASSERT_NE(nullptr, m_manager);
        // The fixture keeps a raw pointer, so it takes its own reference here; TearDown gives it
        // back.
        ZUN::ObjectRef::AddRef(m_manager);
        ASSERT_TRUE(m_manager->Init(m_engine.get()));
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        t->Create(1920, 1080, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
        m_target = t;
        m_scene = new ZUN::CCamera();
        ZUN::ObjectRef::AddRef(m_scene);
        m_scene->SetProjection(1.0f, 16.0f / 9.0f, 0.5f, 500.0f);
        // Half the target's width and height. A section that left a full-target viewport on the
        // device would therefore differ from this one in the comparisons after Render.
        m_scene->SetViewport(ZUN::SViewport{0, 0, 960, 540, 0.0f, 1.0f});
    }
    void TearDown() override
    {
        // The references are dropped while the engine still exists, because the manager was
        // initialised with it; the engine goes last.
        ZUN::ObjectRef::Release(m_scene);
        ZUN::ObjectRef::Release(m_target);
        ZUN::ObjectRef::Release(m_manager);
        m_engine.reset();
    }
    ZUN::CRenderDevice& Device() { return *m_engine->GetRenderDevice(); }
    // A quad over the whole virtual UI into the background layer, handed to the render side.
    void RecordBackground()
    {
        // The layer's frame is nested inside the vertex pool bracket: pools open, frame opens,
        // quad, frame closes, pools close. Only then do the hooks run, so they see a finished
        // frame.
        UI::MT_Renderer* layer = m_manager->GetLayer(CXR_Z2dManager::BackgroundLayerId());
        m_manager->BeginVertexPools();
        layer->BeginFrame();
        // Four x, y, z corners in the order top left, top right, bottom left, bottom right. The
        // uvs below follow the same order.
        const float corners[12] = {0, 0, 0, 1280, 0, 0, 0, 720, 0, 1280, 720, 0};
        const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        ASSERT_TRUE(layer->DrawQuad(corners, uvs, 0xFF00FF00u, nullptr));
        layer->EndFrame();
        m_manager->EndVertexPools();
        m_engine->GetThreadManager()->RunThirdHooks();
    }
    // The section of the class as a world XML entry makes it, initialised; null without
    // such a class.
    RenderLib::CWorldRenderSection* Make(uint32_t classId)
    {
        // The caller owns the reference taken below and must release the section. Initialize is
        // checked with EXPECT because the ASSERT macros return without a value and would not
        // compile in a function that returns a pointer.
        RenderLib::CWorldRenderSection* s = RenderLib::CreateRenderSectionById(classId, 0, 0, 0);
        if (!s) return nullptr;
        ZUN::ObjectRef::AddRef(s);
        EXPECT_EQ(1, s->Initialize(&Device(), m_engine->GetThreadManager(), nullptr));
        return s;
    }
    size_t DrawsInto(uint32_t serial) const
    {
        size_t n = 0;
        // Only the first render target of a draw is compared, by serial, so draws into other
        // targets do not disturb the count.
        for (const ZUN::RenderEvent& e : m_engine->GetRenderDevice()->GetEvents())
            if (e.kind == ZUN::RenderEventKind::kDraw && e.targets[0] == serial) ++n;
        return n;
    }

    std::unique_ptr<ZUN::CEngine> m_engine;
    CXR_Z2dManager* m_manager = nullptr;
    ZUN::ITexture* m_target = nullptr;
    ZUN::CCamera* m_scene = nullptr;
};

TEST_F(UiSections, TheBackgroundSectionShowsTheBackgroundLayerAndTheFrontSectionDoesNot)
{
    // Both classes get the same recorded quad. It must appear as one draw for the background class
    // and as none for the front class, which shows that the section picks its layer and does not
    // draw whatever was recorded.
    struct Case {
        uint32_t classId;
        size_t draws;
    } cases[] = {{PlixBackgroundRenderSection::kClassId, 1}, {PlixRenderSection::kClassId, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.classId);
        RenderLib::CWorldRenderSection* section = Make(c.classId);
        ASSERT_NE(nullptr, section);
        EXPECT_EQ(c.classId, section->GetClassId());
        RecordBackground();
        Device().BeginFrame();
        {
            // The block destroys the target context before the draws are counted.
            ZUN::CRenderDeviceTargetContext bound(&Device());
            bound.SetRenderTarget(m_target, nullptr);
            // The scene camera is active when the section renders, as the section is handed it as
            // the current camera and has to work in the middle of its update.
            m_scene->BeginCameraUpdate(&Device());
            EXPECT_EQ(1, section->Render(&Device(), m_scene, nullptr, 0, 0.0f, 0.016f));
            m_scene->EndCameraUpdate();
        }
        EXPECT_EQ(c.draws, DrawsInto(m_target->GetSerial()));
        ZUN::ObjectRef::Release(section);
    }
}

TEST_F(UiSections, TheVirtualUiCoversTheWholeTarget)
{
    // The cast relies on the background section deriving from PlixRenderSection, which supplies
    // GetSectionCamera. No quad is recorded in this test, since it looks at the camera alone.
    auto* section = static_cast<PlixRenderSection*>(Make(PlixBackgroundRenderSection::kClassId));
    ASSERT_NE(nullptr, section);
    Device().BeginFrame();
    ZUN::SViewport seen;
    ZUN::GMatrix projection;
    {
        ZUN::CRenderDeviceTargetContext bound(&Device());
        bound.SetRenderTarget(m_target, nullptr);
        // What the device holds while the layer draws: the section camera applied.
        section->GetSectionCamera()->BeginCameraUpdate(&Device());
        section->GetSectionCamera()->EndCameraUpdate();
        section->Render(&Device(), m_scene, nullptr, 0, 0.0f, 0.016f);
        // Copies, taken while the target is still bound, so that they can be checked after the
        // block.
        seen = section->GetSectionCamera()->GetViewport();
        projection = section->GetSectionCamera()->GetProjectionMatrix();
    }
    // This is the size of the bound target, not the 960 by 540 of the scene camera passed to
    // Render.
    EXPECT_EQ((ZUN::SViewport{0, 0, 1920, 1080, 0.0f, 1.0f}), seen);
    // The virtual corners (0, 0) and (1280, 720) reach the corners of clip space.
    struct Corner {
        float x, y, clipX, clipY;
    } corners[] = {{0, 0, -1, 1}, {1280, 720, 1, -1}, {640, 360, 0, 0}};
    for (const Corner& c : corners) {
        // A row vector (x, y, 0, 1) times the matrix, with the zero z term left out. Corner (0, 0)
        // fixes the translation at -1 and 1. Without cross terms, x then scales by 2/1280 and y by
        // -2/720, so 640 gives 1 - 1 = 0 and 360 gives -1 + 1 = 0.
        const float cx = c.x * projection.m[0][0] + c.y * projection.m[1][0] + projection.m[3][0];
        const float cy = c.x * projection.m[0][1] + c.y * projection.m[1][1] + projection.m[3][1];
        EXPECT_FLOAT_EQ(c.clipX, cx) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(c.clipY, cy) << c.x << ", " << c.y;
    }
    bool viewportLogged = false;
    // Looks for the viewport among the device events, because the camera object alone could hold
    // it without ever applying it.
    for (const ZUN::RenderEvent& e : Device().GetEvents())
        if (e.kind == ZUN::RenderEventKind::kViewport && e.viewport == seen) viewportLogged = true;
    EXPECT_TRUE(viewportLogged);
    ZUN::ObjectRef::Release(section);
}

TEST_F(UiSections, LaterSectionsStillDrawWithTheSceneCamera)
{
    RenderLib::CWorldRenderSection* section = Make(PlixBackgroundRenderSection::kClassId);
    ASSERT_NE(nullptr, section);
    RecordBackground();
    Device().BeginFrame();
    // Bound for the rest of the test instead of in a block, so the device is inspected with the
    // target still in place; Close ends the binding before the section is released.
    ZUN::CRenderDeviceTargetContext bound(&Device());
    bound.SetRenderTarget(m_target, nullptr);
    m_scene->BeginCameraUpdate(&Device());
    section->Render(&Device(), m_scene, nullptr, 0, 0.0f, 0.016f);
    // Has to be read before EndCameraUpdate: the question is what a section rendered next, within
    // the same camera update, would find.
    EXPECT_EQ(m_scene->GetViewport(), Device().GetViewport());
    const ZUN::GMatrix& p = Device().GetTransform(ZUN::kTransformProjection);
    const ZUN::GMatrix& expected = m_scene->GetProjectionMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(expected.m[r][c], p.m[r][c]) << r << "," << c;
    m_scene->EndCameraUpdate();
    bound.Close();
    ZUN::ObjectRef::Release(section);
}

// Each UI section draws through a camera of its own, made by the engine's object manager as
// its camera class at the first initialisation and kept by the later ones.
TEST_F(UiSections, EachSectionsCameraComesFromTheEngineObjectManagerOnce)
{
    for (uint32_t id : {PlixBackgroundRenderSection::kClassId, PlixRenderSection::kClassId}) {
        SCOPED_TRACE(id);
        // The count is shared by the whole process, so it is read afresh for each class and only
        // the difference matters.
        const uint32_t before = ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera);
        auto* section = static_cast<PlixRenderSection*>(Make(id));
        ASSERT_NE(nullptr, section);
        ZUN::CCamera* camera = section->GetSectionCamera();
        ASSERT_NE(nullptr, camera);
        EXPECT_EQ(ZUN::CCamera::kClassCamera, camera->GetClassId());
        EXPECT_EQ(before + 1, ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera));
        // A second Initialize must succeed, return the same camera and leave the count at one
        // above the start.
        EXPECT_EQ(1, section->Initialize(&Device(), m_engine->GetThreadManager(), nullptr));
        EXPECT_EQ(camera, section->GetSectionCamera());
        EXPECT_EQ(before + 1, ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera));
        ZUN::ObjectRef::Release(section);
    }
}

TEST_F(UiSections, WithoutAManagerLayerTheSectionDrawsNothingButStillRestoresTheCamera)
{
    // Sections made before the manager knew the layer: none of its drawing reaches them.
    ZUN::ObjectRef::Release(m_manager);
    m_manager = nullptr;
    // Proves that the fixture's reference was the last one, so the section below really is made
    // without a manager.
    ASSERT_EQ(nullptr, CXR_Z2dManager::GetInstance());
    auto* section = static_cast<PlixRenderSection*>(RenderLib::CreateRenderSectionById(PlixBackgroundRenderSection::kClassId, 0, 0, 0));
    ASSERT_NE(nullptr, section);
    ZUN::ObjectRef::AddRef(section);
    EXPECT_EQ(1, section->Initialize(&Device(), m_engine->GetThreadManager(), nullptr));
    EXPECT_EQ(nullptr, section->GetLayer());
    Device().BeginFrame();
    m_scene->BeginCameraUpdate(&Device());
    EXPECT_EQ(1, section->Render(&Device(), m_scene, nullptr, 0, 0.0f, 0.016f));
    EXPECT_EQ(m_scene->GetViewport(), Device().GetViewport());
    // This test binds no target of its own, so the draws are looked up under serial 0.
    EXPECT_EQ(0u, DrawsInto(0));
    m_scene->EndCameraUpdate();
    ZUN::ObjectRef::Release(section);
    // The fixture's tear-down releases nothing further.
    m_manager = dynamic_cast<CXR_Z2dManager*>(ZUN::CWorldManager::Create(CXR_Z2dManager::kClassId));
    // TearDown releases m_manager without a check, so a new manager with one reference takes the
    // place of the one released above. Init is not called on it.
    ZUN::ObjectRef::AddRef(m_manager);
}
