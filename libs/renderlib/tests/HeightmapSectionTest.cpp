// The height-map section: the terrain tile taken from the first mesh, the heights that
// follow every object, and the map, rectangle and heights the render device is given.
#include "libs/renderlib/sections/HeightmapGenRenderSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/RenderObject.h"

using namespace RenderLib;

namespace {

class HeightmapSection : public ::testing::Test {
protected:
    // A height map of 0.5-unit texels reaching 64 units each way: 256 x 256 texels.
    void Attach(bool withHeightMap)
    {
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        RenderTargetSettings settings;
        if (withHeightMap) {
            settings.heightMapDivisor = 0.5f;
            settings.heightMapExtent = 64.0f;
        }
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), settings));
        m_world = MemNew<Base3dWorld>();
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_camera = Hold(new ZUN::CCamera());
        m_section = MemNew<HeightmapGenRenderSection>();
        ZUN::ObjectRef::AddRef(m_section);
        m_section->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        m_section->SetEnableFlags(kEnableUpdate | kEnableRender);
        m_initialized = m_section->Initialize(Device(), m_engine->GetThreadManager(), m_world);
    }
    void TearDown() override
    {
        if (m_section) {
            m_section->ReleaseLinks();
            ZUN::ObjectRef::Release(m_section);
        }
        m_held.clear();
        if (m_world) ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        m_targets.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    ZUN::CRenderDevice* Device() { return m_engine->GetRenderDevice(); }
    // An object at `at` whose first mesh (after an empty slot when asked) has the box.
    ZUN::CObject3d* Terrain(ZUN::GBox meshBox, ZUN::GVector3 at, bool withMesh = true)
    {
        auto* o = Hold(new ZUN::CObject3d());
        if (withMesh) {
            auto* mesh = Hold(new ZUN::CMesh());
            mesh->SetLocalBoundingBoxSingleInstance(meshBox);
            o->AddMesh(mesh);
        }
        o->SetBoundingBox(meshBox);
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(at);
        o->SetLocalMatrix(m);
        return o;
    }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    Base3dWorld* m_world = nullptr;
    ZUN::CCamera* m_camera = nullptr;
    HeightmapGenRenderSection* m_section = nullptr;
    int m_initialized = 0;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
};

TEST_F(HeightmapSection, FirstMeshFixesTheTileWithWholeSizes)
{
    Attach(true);
    ASSERT_EQ(1, m_initialized);
    EXPECT_FLOAT_EQ(-1.0f, m_section->GetHeightMapRect().z);
    // Boxes that fall a hair short of whole numbers count as the whole numbers.
    struct Case {
        ZUN::GBox box;
        ZUN::GVector4 rect;
    } cases[] = {
        {{{-64, 0, -64}, {64, 1, 64}}, {-64, -64, 128, 128}},
        {{{0, 0, 0}, {127.99995f, 1, 31.99995f}}, {-64, -16, 128, 32}},
        {{{0, 0, 0}, {12.5f, 1, 9}}, {-6, -4, 12, 9}},
    };
    for (const Case& c : cases) {
        m_section->Initialize(Device(), m_engine->GetThreadManager(), m_world);
        // An object without meshes leaves the tile unknown.
        ASSERT_TRUE(m_section->TryAddObject(Terrain(c.box, {}, false)));
        EXPECT_FLOAT_EQ(-1.0f, m_section->GetHeightMapRect().z);
        ASSERT_TRUE(m_section->TryAddObject(Terrain(c.box, {300, 0, 300})));
        // A later mesh does not change it.
        ASSERT_TRUE(m_section->TryAddObject(Terrain({{0, 0, 0}, {2, 2, 2}}, {})));
        const ZUN::GVector4& r = m_section->GetHeightMapRect();
        EXPECT_FLOAT_EQ(c.rect.x, r.x);
        EXPECT_FLOAT_EQ(c.rect.y, r.y);
        EXPECT_FLOAT_EQ(c.rect.z, r.z);
        EXPECT_FLOAT_EQ(c.rect.w, r.w);
    }
}

TEST_F(HeightmapSection, HeightsSpanTheObjectsWithAUnitEitherSideAndNeverShrink)
{
    Attach(true);
    EXPECT_FLOAT_EQ(0.0f, m_section->GetHeightStartAndRange().x);
    EXPECT_FLOAT_EQ(100.0f, m_section->GetHeightStartAndRange().y);
    m_section->TryAddObject(Terrain({{-1, 0, -1}, {1, 4, 1}}, {0, 2, 0}));
    m_section->TryAddObject(Terrain({{-1, -1, -1}, {1, 1, 1}}, {5, 9, 0}));
    EXPECT_FLOAT_EQ(1.0f, m_section->GetHeightStartAndRange().x);
    EXPECT_FLOAT_EQ(10.0f, m_section->GetHeightStartAndRange().y);
    m_section->TryAddObject(Terrain({{-1, -1, -1}, {1, 1, 1}}, {0, 5, 0}));
    EXPECT_FLOAT_EQ(1.0f, m_section->GetHeightStartAndRange().x);
    EXPECT_FLOAT_EQ(10.0f, m_section->GetHeightStartAndRange().y);
}

TEST_F(HeightmapSection, DeviceGetsTheMapItsRectangleAroundTheCameraAndTheHeights)
{
    Attach(true);
    ZUN::CObject3d* a = Terrain({{-64, 0, -64}, {64, 2, 64}}, {0, 0, 0});
    ZUN::CObject3d* b = Terrain({{-64, 0, -64}, {64, 8, 64}}, {128, 0, 0});
    m_section->TryAddObject(a);
    m_section->TryAddObject(b);
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.SetTranslation({10.3f, 0.0f, -3.2f});
    m_camera->SetLocalMatrix(m);
    ASSERT_EQ(1, m_section->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f));
    ZUN::ITexture* map = m_targets->GetTarget(kTargetHeightMap);
    EXPECT_EQ(map, Device()->GetHeightMap());
    // 256 texels of 0.5 around the camera snapped to the texels: 10.0 - 64, -3.5 - 64.
    const ZUN::GVector4& r = Device()->GetHeightMapRectWorldSpace();
    EXPECT_FLOAT_EQ(-54.0f, r.x);
    EXPECT_FLOAT_EQ(-67.5f, r.y);
    EXPECT_FLOAT_EQ(128.0f, r.z);
    EXPECT_FLOAT_EQ(128.0f, r.w);
    EXPECT_FLOAT_EQ(-1.0f, Device()->GetHeightMapStartAndRange().x);
    EXPECT_FLOAT_EQ(10.0f, Device()->GetHeightMapStartAndRange().y);
    const ZUN::HeightmapManager& g = m_section->GetHeightmapManager();
    EXPECT_EQ((std::vector<ZUN::CObject3d*>{a, b}), g.GetLastObjects());
    EXPECT_FLOAT_EQ(128.0f, g.GetLastTileRect().z);
    EXPECT_FLOAT_EQ(0.5f, g.GetTexelSize().x);
    EXPECT_EQ(m_targets->GetTarget(kTargetHeightMapWork), g.GetWorkBuffer());

    // Not drawn this frame: the device is left without a height map.
    m_section->SetEnableFlags(kEnableUpdate);
    m_section->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(nullptr, Device()->GetHeightMap());
    EXPECT_EQ(1u, g.GetGenerateCount());
}

// The map's texels are written by the objects' meshes whose effect has the heights technique:
// the map bound alone and cleared to the lowest height, then one quad a mesh over its
// object's world rectangle, in the map's clip space (texel j's centre j texels past the map's
// lowest x, row r from the top r texels past its lowest z), s and t across the rectangle; the
// device knows where the map lies and its heights while they draw. A mesh whose effect lacks
// the technique writes nothing, and every material keeps the technique it had.
TEST_F(HeightmapSection, EachPatchWithTheHeightsTechniqueWritesItsRectangleOfTheMap)
{
    Attach(true);
    ZUN::CEffect* heights = Hold(new ZUN::CEffect("Terrain"));
    for (const char* t : {"MainTechnique", ZUN::HeightmapManager::kHeightsTechnique}) heights->AddTechnique(t);
    ZUN::CEffect* other = Hold(new ZUN::CEffect("Other"));
    other->AddTechnique("MainTechnique");
    const struct {
        ZUN::GVector3 at;
        ZUN::CEffect* effect;
    } patches[] = {{{0, 0, 0}, heights}, {{20, 0, 0}, other}, {{-20, 0, 20}, heights}};
    std::vector<ZUN::Material*> materials;
    for (const auto& p : patches) {
        ZUN::CObject3d* o = Terrain({{-10, 0, -10}, {10, 4, 10}}, p.at);
        auto* material = Hold(new ZUN::Material());
        material->SetEffect(p.effect);
        material->SetTechniqueByName("MainTechnique");
        (*o->GetMeshArray())[0]->SetMaterial(material);
        materials.push_back(material);
        m_section->TryAddObject(o);
    }
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.SetTranslation({10.3f, 0.0f, -3.2f});
    m_camera->SetLocalMatrix(m);
    Device()->BeginFrame();
    ASSERT_EQ(1, m_section->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f));
    ZUN::ITexture* map = m_targets->GetTarget(kTargetHeightMap);
    // The map: 256 texels of 0.5 from (-54, -67.5).
    const float w = 128.0f;
    const auto clipX = [&](float x) { return -1.0f + 2.0f * (x + 54.0f) / w; };
    const auto clipY = [&](float z) { return 1.0f - 2.0f * (z + 67.5f) / w; };
    std::vector<const ZUN::SUserQuad*> quads;
    bool cleared = false;
    for (const ZUN::RenderEvent& e : Device()->GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kClear && e.targets[0] == map->GetSerial()) cleared = quads.empty();
        if (e.kind != ZUN::RenderEventKind::kDraw || !e.HasQuad()) continue;
        EXPECT_EQ(map->GetSerial(), e.targets[0]);
        EXPECT_EQ(1u, e.count);
        quads.push_back(&e.GetQuad());
    }
    EXPECT_TRUE(cleared) << "the map cleared before its texels are drawn";
    ASSERT_EQ(2u, quads.size());
    const float x0[2] = {-10.0f, -30.0f}, z0[2] = {-10.0f, 10.0f};
    for (size_t i = 0; i < 2; ++i) {
        const ZUN::SUserQuad& q = *quads[i];
        const float xs[4] = {x0[i], x0[i] + 20.0f, x0[i], x0[i] + 20.0f}, zs[4] = {z0[i], z0[i], z0[i] + 20.0f, z0[i] + 20.0f};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(clipX(xs[k]), q.x[k]) << i << " corner " << k;
            EXPECT_FLOAT_EQ(clipY(zs[k]), q.y[k]) << i << " corner " << k;
            EXPECT_FLOAT_EQ((k & 1) ? 1.0f : 0.0f, q.s[k]) << i << " corner " << k;
            EXPECT_FLOAT_EQ((k & 2) ? 1.0f : 0.0f, q.t[k]) << i << " corner " << k;
        }
        EXPECT_GE(q.passEvent, 0) << "drawn inside the heights technique's pass";
    }
    EXPECT_EQ(2u, m_section->GetHeightmapManager().GetLastDrawnMeshes());
    for (ZUN::Material* material : materials) {
        const ZUN::CEffect::Technique* t = material->GetEffect()->FindTechnique(material->GetActiveTechniqueHandle());
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(std::string("MainTechnique"), t->name.c_str());
    }
    // Start and range of three patches from 0 to 4 high: -1 and 6.
    EXPECT_FLOAT_EQ(-1.0f, Device()->GetHeightMapStartAndRange().x);
    EXPECT_FLOAT_EQ(6.0f, Device()->GetHeightMapStartAndRange().y);
    EXPECT_FLOAT_EQ(-54.0f, Device()->GetHeightMapRectWorldSpace().x);

    // The next frames: the map is drawn again only when it would change (the camera moved a
    // texel's worth, something else wrote into it, or a frame went by without it); else it
    // keeps what it holds and the device still gets it.
    const ZUN::HeightmapManager& g = m_section->GetHeightmapManager();
    const auto quadsDrawn = [&] {
        size_t n = 0;
        for (const ZUN::RenderEvent& e : Device()->GetEvents()) n += e.kind == ZUN::RenderEventKind::kDraw && e.HasQuad();
        return n;
    };
    const auto nextFrame = [&](float cameraX) {
        m.SetTranslation({cameraX, 0.0f, -3.2f});
        m_camera->SetLocalMatrix(m);
        Device()->BeginFrame();
        m_section->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f);
    };
    nextFrame(10.4f); // within the same texel
    EXPECT_EQ(0u, quadsDrawn());
    EXPECT_EQ(0u, g.GetLastDrawnMeshes());
    EXPECT_EQ(2u, g.GetHeldMeshes());
    EXPECT_EQ(map, Device()->GetHeightMap());
    nextFrame(10.6f); // the next texel
    EXPECT_EQ(2u, quadsDrawn());
    {
        ZUN::CRenderDeviceTargetContext other(Device());
        other.SetRenderTarget(map, nullptr);
        Device()->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor{0, 0, 0, 0}, 1.0f, 0);
    }
    nextFrame(10.6f);
    EXPECT_EQ(2u, quadsDrawn()) << "another write into the map";
    nextFrame(10.6f);
    EXPECT_EQ(0u, quadsDrawn());
    Device()->BeginFrame();
    nextFrame(10.6f);
    EXPECT_EQ(2u, quadsDrawn()) << "a frame without the map";
}

TEST_F(HeightmapSection, WithoutATileOrATargetTheDeviceHasNoHeightMap)
{
    Attach(true);
    Device()->SetHeightMap(m_targets->GetTarget(kTargetHeightMap));
    m_section->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(nullptr, Device()->GetHeightMap());
    EXPECT_EQ(0u, m_section->GetHeightmapManager().GetGenerateCount());
}

TEST_F(HeightmapSection, InitializeFailsWithoutTheHeightMapTarget)
{
    Attach(false);
    EXPECT_EQ(-1, m_initialized);
    EXPECT_FALSE(m_section->GetHeightmapManager().IsInitialized());
    m_section->TryAddObject(Terrain({{-64, 0, -64}, {64, 2, 64}}, {}));
    m_section->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(nullptr, Device()->GetHeightMap());
}

} // namespace
