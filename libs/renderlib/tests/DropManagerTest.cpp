// The lens drops: the seeded generator, spawning up to the pool's size, motion below the
// still threshold, wipers, dirt life, the per-pass sprite cap, the clear of a partial
// viewport and the section's drawing by the mask input.
#include "libs/renderlib/afx/WaterDropRenderSection.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/Texture.h"
#include "libs/renderlib/scene/DropManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/render/IndexBufferManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/VertexBufferManager.h"

#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

using namespace RenderLib;

namespace {

uint32_t ZeroSeed() { return 0; }

// Every pool of the fixture starts from seed 0 and the manager has its effect and a
// water sprite, so that it simulates and draws.
struct DropFixture : ::testing::Test {
    DropFixture() : previous(CXR_DropManager::SetSeedSource(&ZeroSeed))
    {
        drops.CreateEffect();
        sprite.Create(64, 64, 1, 21, 0, 0, 0, 0, 0);
        drops.GetDropEffect()->SetDropSprite(&sprite);
        identity.SetIdentity();
    }
    ~DropFixture() override { CXR_DropManager::SetSeedSource(previous); }

    CXR_DropManager::Drop& PlaceWater(int slot, float x, float y, float size)
    {
        CXR_DropManager::DropPool& pool = drops.GetWaterPool();
        CXR_DropManager::Drop& d = pool.drops[slot];
        if (d.size < 0.0f) ++pool.count;
        d.pos.Set(x, y);
        d.vel.Set(0.0f, 0.0f);
        d.size = size;
        d.age = 0.0f;
        return d;
    }

    CXR_DropManager::SeedSource previous;
    CXR_DropManager drops;
    ZUN::CTexture2D sprite;
    ZUN::GMatrix identity;
    ZUN::GVector3 still;
};

TEST(DropRandom, SeedZeroDrawsTheMinimalStandardSequence)
{
    CXR_DropManager::SeedSource previous = CXR_DropManager::SetSeedSource(&ZeroSeed);
    CXR_DropManager drops;
    CXR_DropManager::SetSeedSource(previous);
    EXPECT_NEAR(drops.GetWaterPool().Random(), 0.242554f, 1e-6f);
    EXPECT_NEAR(drops.GetWaterPool().Random(), 0.0134682f, 1e-7f);
    // Each pool keeps its own seed.
    EXPECT_NEAR(drops.GetDirtPool().Random(), 0.242554f, 1e-6f);
}

TEST_F(DropFixture, SpawnCountsAreLimitedToTheFreeSlotsAndNegativeOnesSpawnNothing)
{
    CXR_DropManager::WaterParamGroup water;
    CXR_DropManager::DirtParamGroup dirt;
    water.DoDropBorn = true;
    water.KillWhenExitBounds = false;
    water.StillNewDrops = -50.0f;
    water.SpeedNewDrops = water.InclinationNewDrops = 0.0f;
    drops.SetParams(water, dirt);
    drops.UpdateWaterPool(0.02f, 0.0f, still, identity);
    EXPECT_EQ(drops.GetWaterPool().count, 0);

    water.StillNewDrops = 1500.0f;
    drops.SetParams(water, dirt);
    drops.UpdateWaterPool(0.02f, 0.0f, still, identity);
    EXPECT_EQ(drops.GetWaterPool().count, 1500);
    drops.UpdateWaterPool(0.02f, 0.0f, still, identity);
    EXPECT_EQ(drops.GetWaterPool().count, CXR_DropManager::kPoolSize);
    int live = 0;
    for (const auto& d : drops.GetWaterPool().drops) live += d.size >= 0.0f;
    EXPECT_EQ(live, CXR_DropManager::kPoolSize);
    for (const auto& d : drops.GetWaterPool().drops) {
        EXPECT_GE(d.size, water.MinSize);
        EXPECT_LE(d.size, water.MaxSize);
    }
}

TEST_F(DropFixture, ADropBelowTheStillSpeedOnlyAges)
{
    CXR_DropManager::WaterParamGroup water;
    water.Gravity = 0.0f;
    drops.SetParams(water, {});
    CXR_DropManager::Drop& d = PlaceWater(7, 0.1f, 0.2f, 1.0f);
    d.vel.Set(0.001f, 0.0f); // 1e-6 squared, below 5e-6
    drops.UpdateWaterPool(0.5f, 0.0f, still, identity);
    EXPECT_EQ(d.pos.x, 0.1f);
    EXPECT_EQ(d.pos.y, 0.2f);
    EXPECT_FLOAT_EQ(d.age, 0.5f);

    // The same drop a little faster moves by its velocity and the jitter.
    d.vel.Set(0.01f, 0.0f);
    drops.UpdateWaterPool(0.5f, 0.0f, still, identity);
    EXPECT_NE(d.pos.x, 0.1f);
    EXPECT_FLOAT_EQ(d.age, 1.0f);
}

TEST_F(DropFixture, AWipedDropRestsAtTheBladeEndAtHalfSize)
{
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    water.Gravity = 0.0f;
    drops.SetParams(water, {});
    CXR_Wiper wiper;
    wiper.m_bActive = true;
    wiper.m_vPivotPos.Set(0.0f, 0.5f);
    wiper.m_vStartPos.Set(-0.6f, 0.0f);
    wiper.m_vEndPos.Set(0.6f, 0.0f);
    drops.SetWipers(&wiper, nullptr);
    drops.SyncPhase();
    ASSERT_TRUE(drops.GetBlade(0).active);
    EXPECT_FALSE(drops.GetBlade(1).active);

    CXR_DropManager::Drop& onBlade = PlaceWater(3, 0.2f, 0.55f, 1.2f);
    onBlade.vel.Set(0.05f, 0.05f);
    CXR_DropManager::Drop& away = PlaceWater(4, 0.2f, -0.5f, 1.2f);
    drops.UpdateWaterPool(0.0f, 0.0f, still, identity);
    EXPECT_FLOAT_EQ(onBlade.pos.x, 0.6f);
    EXPECT_FLOAT_EQ(onBlade.pos.y, 0.5f);
    EXPECT_FLOAT_EQ(onBlade.size, 0.6f);
    EXPECT_EQ(onBlade.vel.x, 0.0f);
    EXPECT_EQ(onBlade.vel.y, 0.0f);
    EXPECT_FLOAT_EQ(away.size, 1.2f);
}

// A blade turning over several frames sweeps off the drops in its path and leaves the one
// beside it: each frame's synchronisation lays the blade where its wiper's angle turns it,
// and the drop within reach of it goes to the blade's end, halving; the drop the sweep never
// reaches keeps its place and size. The pass lays the area swept since the last frame, its
// corners in order round it (y up), leading with the blade's new place outwards and its
// old end on the way back, over both kinds' passes.
TEST_F(DropFixture, ATurningBladeSweepsTheDropsInItsPathAndLeavesTheOneBeside)
{
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    water.Gravity = 0.0f;
    water.Noise = 0.0f;
    CXR_DropManager::DirtParamGroup dirt;
    dirt.DoRender = true;
    dirt.MaxLife = 0.0f;
    drops.SetParams(water, dirt);
    // Pivot low in the middle, resting pointing left, turning up a quarter turn.
    CXR_Wiper wiper;
    wiper.m_bActive = true;
    wiper.m_vPivotPos.Set(0.0f, 0.9f);
    wiper.m_vStartPos.Set(-0.1f, 0.0f);
    wiper.m_vEndPos.Set(-0.9f, 0.0f);
    wiper.m_vMaxAngle = 1.5707964f;
    wiper.m_fSpeed = 1.5707964f;
    drops.SetWipers(nullptr, &wiper);
    CXR_DropManager::Drop& inPath = PlaceWater(0, -0.35f, 0.25f, 1.0f);  // 45 degrees up-left, 0.7 out
    CXR_DropManager::Drop& beside = PlaceWater(1, 0.5f, 0.2f, 1.0f);     // right of the pivot
    CXR_DropManager::Drop& beyond = PlaceWater(2, -0.3f, -0.6f, 1.0f);   // past the blade's reach
    bool wipedOnce = false;
    for (int frame = 0; frame < 40; ++frame) {
        wiper.Update(1.0f / 60.0f);
        drops.SyncPhase();
        ASSERT_TRUE(drops.GetBlade(1).active);
        EXPECT_FALSE(drops.GetBlade(0).active);
        drops.UpdateWaterPool(0.0f, 0.0f, still, identity);
        wipedOnce = wipedOnce || inPath.size < 1.0f;
    }
    EXPECT_TRUE(wipedOnce) << "the drop in the blade's path is swept";
    const CXR_DropManager::WiperBlade& blade = drops.GetBlade(1);
    EXPECT_FLOAT_EQ(inPath.pos.x, blade.b.x) << "it rides at the blade's end";
    EXPECT_FLOAT_EQ(inPath.pos.y, blade.b.y);
    EXPECT_LT(inPath.size, 0.5f);
    EXPECT_FLOAT_EQ(beside.size, 1.0f);
    EXPECT_FLOAT_EQ(beside.pos.x, 0.5f);
    EXPECT_FLOAT_EQ(beyond.size, 1.0f);

    // The blade at 40 frames: two thirds up; the swept quad of the last frame.
    ZUN::CRenderDevice device(64, 64);
    device.BeginFrame();
    drops.Render(&device, nullptr);
    ZUN::AFX_EffectBased_WaterDrops* effect = drops.GetDropEffect();
    EXPECT_EQ(effect->GetWiperQuads(1), 1);
    EXPECT_EQ(effect->GetWiperQuads(2), 1);
    const ZUN::GVector2* quad = effect->GetLastWiperQuad();
    EXPECT_FLOAT_EQ(quad[0].x, blade.a.x);
    EXPECT_FLOAT_EQ(quad[0].y, -blade.a.y);
    EXPECT_FLOAT_EQ(quad[1].x, blade.prevA.x);
    EXPECT_FLOAT_EQ(quad[2].y, -blade.prevB.y);
    EXPECT_FLOAT_EQ(quad[3].x, blade.b.x);
    std::vector<const ZUN::RenderEvent*> laid;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kLensDrops) laid.push_back(&e);
    ASSERT_FALSE(laid.empty());
    const ZUN::SLensDrops& set = laid[0]->GetLensDrops();
    ASSERT_EQ(set.wiperCount, 1u);
    EXPECT_FLOAT_EQ(set.wipers[0].x[3], blade.b.x);
    EXPECT_FLOAT_EQ(set.wipers[0].y[3], -blade.b.y);

    // On the way back the quad leads with the old end.
    for (int frame = 0; frame < 40; ++frame) {
        wiper.Update(1.0f / 60.0f);
        drops.SyncPhase();
    }
    ASSERT_EQ(wiper.m_fDirection, -1.0f);
    drops.Render(&device, nullptr);
    quad = effect->GetLastWiperQuad();
    EXPECT_FLOAT_EQ(quad[0].x, blade.prevB.x);
    EXPECT_FLOAT_EQ(quad[1].x, blade.b.x);
    EXPECT_FLOAT_EQ(quad[2].y, -blade.a.y);
    EXPECT_FLOAT_EQ(quad[3].x, blade.prevA.x);

    // A wiper that stops leaves its blade inactive: nothing is swept or laid.
    wiper.m_bActive = false;
    drops.SyncPhase();
    EXPECT_FALSE(drops.GetBlade(1).active);
    drops.Render(&device, nullptr);
    EXPECT_EQ(effect->GetWiperQuads(1), 0);
}

TEST_F(DropFixture, TheDirtDefaultKeepsThePoolEmpty)
{
    CXR_DropManager::DirtParamGroup dirt;
    ASSERT_LT(dirt.MaxLife, 0.0f);
    CXR_DropManager::DropPool& pool = drops.GetDirtPool();
    for (int i = 0; i < 5; ++i) pool.drops[i].size = 1.0f;
    pool.count = 5;
    drops.SetParams({}, dirt);
    drops.UpdateDirtPool(0.02f, 1.0f);
    EXPECT_EQ(pool.count, 0);
    for (const auto& d : pool.drops) EXPECT_LT(d.size, 0.0f);

    // Dirt that lives for ever stays, and does not move.
    dirt.MaxLife = 0.0f;
    dirt.DoDropBorn = true;
    dirt.StillNewDrops = 3.0f;
    drops.SetParams({}, dirt);
    drops.UpdateDirtPool(0.02f, 0.0f);
    ASSERT_EQ(pool.count, 3);
    const ZUN::GVector2 first = pool.drops[0].pos;
    drops.UpdateDirtPool(0.02f, 0.0f);
    EXPECT_EQ(pool.count, 6);
    EXPECT_EQ(pool.drops[0].pos.x, first.x);
}

TEST_F(DropFixture, AFramesCameraCutStopsOrKillsTheDrops)
{
    CXR_DropManager::WaterParamGroup water;
    water.KillWhenExitBounds = false;
    drops.SetParams(water, {});
    PlaceWater(0, 0.0f, 0.0f, 1.0f).vel.Set(0.1f, 0.1f);
    drops.ResetReferencePosition(ZUN::GVector3{1.0f, 2.0f, 3.0f});
    drops.SyncPhase();
    EXPECT_EQ(drops.GetWaterPool().drops[0].vel.x, 0.0f);
    EXPECT_EQ(drops.GetWaterPool().count, 1);

    water.KillAllOnReset = true;
    drops.SetParams(water, {});
    drops.ResetReferencePosition(ZUN::GVector3{});
    drops.SyncPhase();
    EXPECT_EQ(drops.GetWaterPool().count, 0);
}

TEST_F(DropFixture, APassDrawsAtMostOneSpriteOverTheCap)
{
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    drops.SetParams(water, {});
    for (int i = 0; i < CXR_DropManager::kPoolSize; ++i) PlaceWater(i, 0.0f, 0.0f, 1.0f).vel.Set(0.05f, 0.0f);
    ZUN::AFX_EffectBased_WaterDrops* effect = drops.GetDropEffect();
    effect->BeginDropUpdate(nullptr, 1);
    // Each drop leaves a trail: sqrt(0.0025 / 7e-5) = 5 steps, so four sprites a drop.
    EXPECT_EQ(drops.DrawPool(drops.GetWaterPool(), water.MaxSquaredStep, 1.0f), CXR_DropManager::kMaxSpritesPerPass + 1);
    EXPECT_EQ(effect->GetDrawnSprites(1), 4097);
    // Without trails every drop is one sprite.
    effect->BeginDropUpdate(nullptr, 2);
    EXPECT_EQ(drops.DrawPool(drops.GetWaterPool(), -1.0f, 0.5f), 2000);
    EXPECT_FLOAT_EQ(effect->GetLastDrop(2).u, 0.5f);
    EXPECT_FLOAT_EQ(effect->GetLastDrop(2).size, 0.05f);
    EXPECT_FLOAT_EQ(effect->GetLastDrop(2).alpha, 0.5f);
}

// The drops a pass draws reach the device as one lens-drop event over the bound target: each
// live drop where it lies on the lens, its sprite's size and alpha, the latched fade; a kind
// switched off records nothing, and a sprite that is no number or shows nothing is left out.
TEST_F(DropFixture, TheDrawnDropsAreLaidOverTheBoundTargetByTheDevice)
{
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    water.Alpha = 0.8f;
    water.DistortionConstant = 0.35f;
    drops.SetParams(water, {});
    drops.m_fFade = 0.5f;
    drops.SyncPhase();
    PlaceWater(0, -0.5f, 0.5f, 1.0f);
    PlaceWater(7, 0.25f, -0.75f, 2.0f);
    ZUN::CRenderDevice device(1280, 720);
    ZUN::TRef<ZUN::CTexture2D> target(new ZUN::CTexture2D);
    target->Create(1280, 720, 1, 21, 0, 0, 1, 0, 0);
    ZUN::CRenderDeviceTargetContext context(&device);
    context.SetRenderTarget(target.Get(), nullptr);
    device.SetViewport({0, 0, 1280, 720});
    device.BeginFrame();
    drops.Render(&device, nullptr);
    std::vector<const ZUN::RenderEvent*> laid;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kLensDrops) laid.push_back(&e);
    ASSERT_EQ(laid.size(), 1u) << "one pass of water, no mud";
    const ZUN::SLensDrops& set = laid[0]->GetLensDrops();
    EXPECT_EQ(set.kind, 1);
    EXPECT_FLOAT_EQ(set.fade, 0.5f);
    EXPECT_FLOAT_EQ(set.refraction, 0.35f) << "the water bends the picture behind by its distortion constant";
    ASSERT_EQ(set.count, 2u);
    const struct {
        float u, v, size;
    } expected[] = {{0.25f, 0.75f, 0.05f}, {0.625f, 0.125f, 0.1f}};
    for (uint32_t i = 0; i < 2; ++i) {
        const ZUN::SLensDrop* d = laid[0]->GetLensDrop(i);
        ASSERT_NE(d, nullptr);
        EXPECT_FLOAT_EQ(d->u, expected[i].u);
        EXPECT_FLOAT_EQ(d->v, expected[i].v);
        EXPECT_FLOAT_EQ(d->size, expected[i].size);
        EXPECT_FLOAT_EQ(d->alpha, 0.8f);
    }
    EXPECT_EQ(laid[0]->GetLensDrop(2), nullptr);
    // Sprites that are no number or show nothing are counted but not laid.
    ZUN::AFX_EffectBased_WaterDrops* effect = drops.GetDropEffect();
    device.BeginFrame();
    const float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    effect->BeginDropUpdate(&device, 1);
    effect->DrawDrop(std::nanf(""), 0.5f, rect, 1.0f, 0.1f);
    effect->DrawDrop(0.5f, 0.5f, rect, 0.0f, 0.1f);
    effect->DrawDrop(0.5f, 0.5f, rect, 1.0f, 0.1f);
    effect->EndDropUpdate();
    EXPECT_EQ(effect->GetDrawnSprites(1), 3);
    uint32_t count = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kLensDrops) count += e.GetLensDrops().count;
    EXPECT_EQ(count, 1u);
}

// A glass of the cockpit handed to the drops (a pane with its lens coordinates, set 2)
// carries them while it is shown: the pass is laid on its triangles, placed by the glass's
// world matrix, and not over the whole target; hidden (the cockpit from a camera outside) or
// without any glass, the drops lie over the whole target, as on the lens.
TEST_F(DropFixture, WhileTheirGlassIsShownTheDropsLieOnItAndOtherwiseOverTheWholeView)
{
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    drops.SetParams(water, {});
    drops.SyncPhase();
    PlaceWater(0, 0.0f, 0.5f, 1.0f);
    const ZUN::SVertexElement layout[] = {{0, ZUN::CVertexDeclaration::kTypeFloat3, 0, 0},
                                          {12, ZUN::CVertexDeclaration::kTypeFloat2, 6, 2},
                                          {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0}};
    const float pane[] = {0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    ZUN::TRef<ZUN::IVertexBuffer> vertices(ZUN::CVertexBufferManager::Create(0x45966538, 4, layout, 0));
    ZUN::ObjectRef::Release(vertices.Get());
    std::memcpy(vertices->Lock(ZUN::IVertexBuffer::kLockDiscard), pane, sizeof pane);
    vertices->Unlock();
    ZUN::TRef<ZUN::IIndexBuffer> index(ZUN::CIndexBufferManager::Create(0x4CFFFFCE, 6, 0));
    ZUN::ObjectRef::Release(index.Get());
    std::memcpy(index->Lock(ZUN::IIndexBuffer::kLockDiscard), indices, sizeof indices);
    index->Unlock();
    ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh());
    mesh->AddVertexBuffer(vertices.Get());
    mesh->AddIndexBuffer(index.Get());
    ZUN::TRef<ZUN::CObject3d> glass(new ZUN::CObject3d());
    glass->AddMesh(mesh.Get());
    ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
    placed.m[3][1] = 2.0f;
    glass->SetLocalMatrix(placed);

    ZUN::CRenderDevice device(1280, 720);
    ZUN::TRef<ZUN::CTexture2D> target(new ZUN::CTexture2D);
    target->Create(1280, 720, 1, 21, 0, 0, 1, 0, 0);
    ZUN::CRenderDeviceTargetContext context(&device);
    context.SetRenderTarget(target.Get(), nullptr);
    device.SetViewport({0, 0, 1280, 720});
    const auto laid = [&device] {
        std::vector<const ZUN::RenderEvent*> events;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kLensDrops) events.push_back(&e);
        return events;
    };

    device.BeginFrame();
    drops.RenderOnMeshes(&device, nullptr);
    ASSERT_EQ(laid().size(), 1u);
    EXPECT_EQ(laid()[0]->GetLensDrops().cornerCount, 0u) << "without a glass, over the whole target";

    drops.SetSurfaceObjects(glass.Get(), nullptr);
    EXPECT_TRUE(drops.HasShownSurface());
    device.BeginFrame();
    drops.RenderOnMeshes(&device, nullptr);
    ASSERT_EQ(laid().size(), 1u) << "one pass of water, on the glass alone";
    const ZUN::SLensDrops& set = laid()[0]->GetLensDrops();
    ASSERT_EQ(set.cornerCount, 6u);
    EXPECT_FLOAT_EQ(set.refraction, CXR_DropManager::WaterParamGroup().DistortionConstant)
        << "on the glass the kept pass bends the picture behind as on the lens";
    EXPECT_FLOAT_EQ(laid()[0]->GetLensDropCorner(1)->x, 1.0f);
    EXPECT_FLOAT_EQ(laid()[0]->GetLensDropCorner(2)->y, 3.0f) << "placed by the glass's world matrix";
    EXPECT_EQ(laid()[0]->GetLensDropCorner(2)->v, 0.0f);
    ASSERT_EQ(set.count, 1u);
    EXPECT_FLOAT_EQ(laid()[0]->GetLensDrop(0)->u, 0.5f);
    EXPECT_FLOAT_EQ(laid()[0]->GetLensDrop(0)->v, 0.75f);
    EXPECT_EQ(drops.GetDropEffect()->GetMeshRenderCount(), 1);

    glass->SetHidden(true);
    EXPECT_FALSE(drops.HasShownSurface());
    device.BeginFrame();
    drops.RenderOnMeshes(&device, nullptr);
    ASSERT_EQ(laid().size(), 1u);
    EXPECT_EQ(laid()[0]->GetLensDrops().cornerCount, 0u) << "the glass hidden: over the whole target";
    EXPECT_EQ(drops.GetDropEffect()->GetMeshRenderCount(), 1);
}

TEST_F(DropFixture, ASmallViewportClearsTheWholeTargetToBlackFirst)
{
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    drops.SetParams(water, {});
    drops.SyncPhase();
    ZUN::CRenderDevice device(1280, 720);
    ZUN::TRef<ZUN::CTexture2D> target(new ZUN::CTexture2D);
    target->Create(1280, 720, 1, 21, 0, 0, 1, 0, 0);
    ZUN::CRenderDeviceTargetContext context(&device);
    context.SetRenderTarget(target.Get(), nullptr);

    struct Case {
        ZUN::SViewport viewport;
        bool cleared;
    };
    const Case cases[] = {{{0, 0, 640, 360}, true}, {{10, 0, 1280, 720}, true}, {{0, 0, 1280, 720}, false}};
    for (const Case& c : cases) {
        device.BeginFrame();
        device.SetViewport(c.viewport);
        drops.Render(&device, nullptr);
        bool cleared = false;
        for (const ZUN::RenderEvent& e : device.GetEvents()) {
            if (e.kind != ZUN::RenderEventKind::kClear) continue;
            cleared = true;
            EXPECT_EQ(e.flags, ZUN::kClearColor);
            EXPECT_EQ(e.colour, ZUN::GColor::FromARGB(0xFF000000u));
        }
        EXPECT_EQ(cleared, c.cleared);
        EXPECT_EQ(device.GetViewport(), c.viewport);
    }
    EXPECT_EQ(drops.GetDropEffect()->Value("SetFinalRenderMode"), 1.0f);
}

TEST(WaterDropSection, DrawsByTheMaskInputWhileTheLatchedMaskGatesTheDrops)
{
    WaterDropRenderSection section;
    ASSERT_EQ(section.Initialize(nullptr, nullptr, nullptr), 1);
    CXR_DropManager* drops = section.GetEffectObject();
    ASSERT_NE(drops, nullptr);
    ASSERT_NE(section.GetEffect(), nullptr);
    EXPECT_EQ(section.GetEffect()->GetEffectId(), CXR_DropManager::kEffectId);

    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    drops->SetParams(water, {});
    drops->m_uiEmissionMask = 2; // dirt only, and dirt does not render
    section.SyncPhase();
    EXPECT_EQ(section.GetEnableFlags(), 0u);
    drops->m_uiEmissionMask = 1;
    EXPECT_FALSE(drops->IsRenderEnabled(1));
    section.SyncPhase();
    EXPECT_EQ(section.GetEnableFlags(), 3u);
    EXPECT_TRUE(drops->IsRenderEnabled(1));
    section.DisableBySettings();
    section.SyncPhase();
    EXPECT_EQ(section.GetEnableFlags(), 0u);
}

TEST(WaterDropSection, OnMeshesThePictureGoesUnderTheDropsFirstOpaqueThenTheDrops)
{
    ZUN::CRenderDevice device{1280, 720};
    WaterDropRenderSection section;
    ASSERT_EQ(section.Initialize(nullptr, nullptr, nullptr), 1);
    CXR_DropManager* drops = section.GetEffectObject();
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    drops->SetParams(water, {});
    drops->m_uiEmissionMask = 1;
    section.SyncPhase();
    ASSERT_EQ(section.GetEnableFlags(), 3u);
    auto make = [] {
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        EXPECT_EQ(t->Create(64, 64, 1, ZUN::kFormatColor, 0, 1, ZUN::kUsageTexture, 0, 0), 1);
        return static_cast<ZUN::ITexture*>(t);
    };
    ZUN::ITexture* picture = make();
    ZUN::ITexture* depth = make();
    TargetSet set;
    ZUN::AssignRef(set.inputColour, picture);
    ZUN::AssignRef(set.depth, depth);
    section.SetTargets(&device, set);
    // Whatever drew before left blending on.
    ZUN::CRenderDeviceStateContext before;
    before.Open(&device);
    before.SetRenderState(RenderStateCodes::kBlend, RenderStateCodes::kBlendEnable, 1);

    device.BeginFrame();
    EXPECT_EQ(section.Render(&device, nullptr, nullptr, 0, 0.0f, 0.0f), 1);
    const ZUN::RenderEvent* quad = nullptr;
    bool blendingAtTheQuad = true;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == RenderStateCodes::kBlend &&
            e.flags == RenderStateCodes::kBlendEnable)
            blendingAtTheQuad = e.value != 0;
        if (e.kind == ZUN::RenderEventKind::kDraw && e.source == picture->GetSerial() && !quad) {
            quad = &e;
            EXPECT_FALSE(blendingAtTheQuad) << "the picture goes under the drops unblended";
        }
    }
    ASSERT_NE(quad, nullptr) << "the picture was not drawn under the drops";
    EXPECT_EQ(quad->GetQuad().colour, (ZUN::GColor{1, 1, 1, 1}));
    EXPECT_EQ(drops->GetDropEffect()->GetRenderCount(), 1) << "then the drops, on the whole view without surfaces";
    EXPECT_EQ(device.GetRenderState(RenderStateCodes::kBlend, RenderStateCodes::kBlendEnable), 1u)
        << "the states come back";
    before.Close();
    ZUN::ObjectRef::Release(picture);
    ZUN::ObjectRef::Release(depth);
}

TEST(WaterDropSection, TheLightReachesTheEffectInTheCamerasView)
{
    // A camera turned a quarter about the vertical: its forward axis is the world's +x.
    ZUN::CCamera camera;
    ZUN::GMatrix turned = ZUN::GMatrix::IDENTITY;
    turned.m[0][0] = 0.0f;
    turned.m[0][2] = -1.0f;
    turned.m[2][0] = 1.0f;
    turned.m[2][2] = 0.0f;
    turned.m[3][0] = 5.0f; // where the camera stands changes no direction
    camera.SetLocalMatrix(turned);
    struct Case {
        ZUN::GVector3 light;
        const ZUN::CCamera* camera;
        ZUN::GVector3 expected;
    } cases[] = {
        {{1, 0, 0}, &camera, {0, 0, 1}},
        {{0, -1, 0}, &camera, {0, -1, 0}},
        {{0, 0, 1}, &camera, {-1, 0, 0}},
        {{0, 0.6f, 0.8f}, nullptr, {0, 0.6f, 0.8f}},
        {{0, 0, -1}, nullptr, {0, 0, 1}}, // straight into the screen is given as out of it
        {{0, 0, 0}, nullptr, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ZUN::GVector3 v = WaterDropRenderSection::LightInView(c.light, c.camera);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-6f);
    }
}

TEST(Wiper, SweepsOutAndBackBetweenZeroAndItsAngle)
{
    CXR_Wiper wiper;
    wiper.m_vMaxAngle = 1.0f;
    wiper.m_fSpeed = 2.0f;
    wiper.Update(0.3f);
    EXPECT_EQ(wiper.m_fAngle, 0.0f); // not active
    wiper.m_bActive = true;
    wiper.Update(0.3f);
    EXPECT_FLOAT_EQ(wiper.m_fAngle, 0.6f);
    wiper.Update(0.3f);
    EXPECT_EQ(wiper.m_fAngle, 1.0f);
    EXPECT_EQ(wiper.m_fDirection, -1.0f);
    wiper.Update(0.6f);
    EXPECT_EQ(wiper.m_fAngle, 0.0f);
    EXPECT_EQ(wiper.m_fDirection, 1.0f);
}

} // namespace
