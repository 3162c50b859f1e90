// Drops on a glass seen through: the device keeps the glass's triangles with the drops (whole
// triangles whose corners are numbers, no more than a set holds), and the lens-drop effect
// lays the passes it kept on a mesh's triangles where the mesh's lens coordinates put them,
// its corners placed by the mesh's world and the device's view and projection.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/AfterFX.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/VertexBufferManager.h"

namespace {

const ZUN::SLensDrop kOneDrop[] = {{0.5f, 0.75f, 0.05f, 1.0f}};

ZUN::SLensDropCorner Corner(float x, float y, float u, float v) { return {x, y, 0.5f, 1.0f, u, v}; }

std::vector<const ZUN::RenderEvent*> LensDropEvents(const ZUN::CRenderDevice& device)
{
    std::vector<const ZUN::RenderEvent*> laid;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kLensDrops) laid.push_back(&e);
    return laid;
}

TEST(LensDropsOnGlass, TheDeviceKeepsTheGlasssWholeTrianglesWhoseCornersAreNumbers)
{
    ZUN::CRenderDevice device(1280, 720);
    device.BeginFrame();
    // Two triangles and a corner over: the second triangle has a corner that is no number.
    ZUN::SLensDropCorner corners[] = {Corner(-1, -1, 0, 1), Corner(1, -1, 1, 1), Corner(1, 1, 1, 0),
                                      Corner(-1, -1, 0, 1), Corner(1, 1, 1, 0),  Corner(-1, 1, 0, 0),
                                      Corner(0, 0, 0.5f, 0.5f)};
    corners[4].w = std::nanf("");
    ASSERT_EQ(1, device.RecordLensDrops(1, 1.0f, kOneDrop, 1, nullptr, 0, corners, 7));
    std::vector<const ZUN::RenderEvent*> laid = LensDropEvents(device);
    ASSERT_EQ(laid.size(), 1u);
    const ZUN::SLensDrops& set = laid[0]->GetLensDrops();
    ASSERT_EQ(set.cornerCount, 3u) << "the first triangle alone";
    for (uint32_t i = 0; i < 3; ++i) {
        const ZUN::SLensDropCorner* c = laid[0]->GetLensDropCorner(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->x, corners[i].x);
        EXPECT_EQ(c->y, corners[i].y);
        EXPECT_EQ(c->u, corners[i].u);
        EXPECT_EQ(c->v, corners[i].v);
    }
    EXPECT_EQ(laid[0]->GetLensDropCorner(3), nullptr);
    EXPECT_EQ(laid[0]->GetLensDrop(0)->v, 0.75f);

    // A glass of which no triangle is left lays the drops nowhere; the lens takes them without
    // any glass.
    device.BeginFrame();
    EXPECT_EQ(0, device.RecordLensDrops(1, 1.0f, kOneDrop, 1, nullptr, 0, corners + 3, 3));
    EXPECT_EQ(0, device.RecordLensDrops(1, 1.0f, kOneDrop, 1, nullptr, 0, corners, 2)) << "no whole triangle";
    EXPECT_TRUE(LensDropEvents(device).empty());
    EXPECT_EQ(1, device.RecordLensDrops(1, 1.0f, kOneDrop, 1));
    ASSERT_EQ(LensDropEvents(device).size(), 1u);
    EXPECT_EQ(LensDropEvents(device)[0]->GetLensDrops().cornerCount, 0u);

    // No more corners than a set keeps.
    std::vector<ZUN::SLensDropCorner> many(ZUN::SLensDrops::kMaxCorners + 30, Corner(0, 0, 0.5f, 0.5f));
    device.BeginFrame();
    ASSERT_EQ(1, device.RecordLensDrops(1, 1.0f, kOneDrop, 1, nullptr, 0, many.data(), uint32_t(many.size())));
    EXPECT_EQ(LensDropEvents(device)[0]->GetLensDrops().cornerCount, ZUN::SLensDrops::kMaxCorners);
}

// The device keeps how far water drops bend the picture behind them within 0 .. 1: what is
// below 0 or no number bends nothing, more than 1 as much as 1; mud never bends it.
TEST(LensDropsOnGlass, TheDeviceKeepsTheWatersRefractionWithinNothingToOne)
{
    const struct {
        int kind;
        float asked, kept;
    } cases[] = {{1, 0.2f, 0.2f}, {1, 0.0f, 0.0f},          {1, -0.5f, 0.0f}, {1, 3.0f, 1.0f},
                 {1, std::nanf(""), 0.0f}, {1, INFINITY, 1.0f}, {2, 0.2f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", asked " << c.asked);
        ZUN::CRenderDevice device(1280, 720);
        device.BeginFrame();
        ASSERT_EQ(1, device.RecordLensDrops(c.kind, 1.0f, kOneDrop, 1, nullptr, 0, nullptr, 0, c.asked));
        ASSERT_EQ(LensDropEvents(device).size(), 1u);
        EXPECT_EQ(LensDropEvents(device)[0]->GetLensDrops().refraction, c.kept);
    }
}

struct GlassVertex {
    float x, y, z, u, v;
};

// A mesh of positions and, when `lensSet` is 2, lens coordinates (otherwise the texture
// coordinates of that set), drawn by the indices.
ZUN::TRef<ZUN::CMesh> MakeGlass(const std::vector<GlassVertex>& vertices, const std::vector<uint16_t>& indices,
                                uint8_t lensSet = 2)
{
    const ZUN::SVertexElement layout[] = {{0, ZUN::CVertexDeclaration::kTypeFloat3, 0, 0},
                                          {12, ZUN::CVertexDeclaration::kTypeFloat2, 6, lensSet},
                                          {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0}};
    ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh());
    ZUN::TRef<ZUN::IVertexBuffer> buffer(
        ZUN::CVertexBufferManager::Create(0x45966538, uint32_t(vertices.size()), layout, 0));
    ZUN::ObjectRef::Release(buffer.Get());
    std::memcpy(buffer->Lock(ZUN::IVertexBuffer::kLockDiscard), vertices.data(), vertices.size() * sizeof(GlassVertex));
    buffer->Unlock();
    mesh->AddVertexBuffer(buffer.Get());
    ZUN::TRef<ZUN::IIndexBuffer> index(ZUN::CIndexBufferManager::Create(0x4CFFFFCE, uint32_t(indices.size()), 0));
    ZUN::ObjectRef::Release(index.Get());
    std::memcpy(index->Lock(ZUN::IIndexBuffer::kLockDiscard), indices.data(), indices.size() * 2);
    index->Unlock();
    mesh->AddIndexBuffer(index.Get());
    return mesh;
}

// A square pane of the glass, its lens space stretched over it (v down from its top).
const std::vector<GlassVertex> kPane = {{0, 0, 0, 0, 1}, {2, 0, 0, 1, 1}, {2, 2, 0, 1, 0}, {0, 2, 0, 0, 0}};
const std::vector<uint16_t> kPaneIndices = {0, 1, 2, 0, 2, 3};

TEST(LensDropsOnGlass, TheEffectLaysTheKeptPassOnTheMeshWhereItsLensCoordinatesAndMatricesPutIt)
{
    ZUN::CRenderDevice device(1280, 720);
    ZUN::AFX_EffectBased_WaterDrops effect(ZUN::AfterFXManager::kWaterDrops);
    ZUN::TRef<ZUN::CMesh> glass = MakeGlass(kPane, kPaneIndices);
    // The view moves everything 1 left, the projection halves it; the glass's world 3 right.
    ZUN::GMatrix view = ZUN::GMatrix::IDENTITY, projection = ZUN::GMatrix::IDENTITY, world = ZUN::GMatrix::IDENTITY;
    view.m[3][0] = -1.0f;
    projection.m[0][0] = projection.m[1][1] = 0.5f;
    world.m[3][0] = 3.0f;
    device.SetTransform(ZUN::kTransformView, view);
    device.SetTransform(ZUN::kTransformProjection, projection);
    device.BeginFrame();

    const float rect[4] = {0, 0, 1, 1};
    const ZUN::GVector2 swept[4] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
    effect.Set("SetFading", {0.5f});
    effect.KeepPasses(true);
    effect.BeginDropUpdate(&device, 1);
    effect.DrawDrop(0.25f, 0.5f, rect, 1.0f, 0.1f);
    effect.RenderWiper(&device, swept);
    effect.EndDropUpdate();
    effect.KeepPasses(false);
    EXPECT_TRUE(LensDropEvents(device).empty()) << "a kept pass lies on no target by itself";

    EXPECT_EQ(1, effect.RenderDropsOnMesh(&device, nullptr, 0, glass.Get(), world));
    EXPECT_EQ(effect.GetMeshRenderCount(), 1);
    std::vector<const ZUN::RenderEvent*> laid = LensDropEvents(device);
    ASSERT_EQ(laid.size(), 1u) << "water alone was kept";
    const ZUN::SLensDrops& set = laid[0]->GetLensDrops();
    EXPECT_EQ(set.kind, 1);
    EXPECT_FLOAT_EQ(set.fade, 0.5f);
    ASSERT_EQ(set.count, 1u);
    EXPECT_FLOAT_EQ(laid[0]->GetLensDrop(0)->u, 0.25f);
    EXPECT_EQ(set.wiperCount, 1u);
    ASSERT_EQ(set.cornerCount, 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        const GlassVertex& from = kPane[kPaneIndices[i]];
        const ZUN::SLensDropCorner& c = *laid[0]->GetLensDropCorner(i);
        EXPECT_FLOAT_EQ(c.x, (from.x + 3.0f - 1.0f) * 0.5f) << i;
        EXPECT_FLOAT_EQ(c.y, from.y * 0.5f) << i;
        EXPECT_FLOAT_EQ(c.w, 1.0f) << i;
        EXPECT_EQ(c.u, from.u) << i;
        EXPECT_EQ(c.v, from.v) << i;
    }

    // A mesh without lens coordinates is counted but takes no drops; nor does one whose
    // indices run past its vertices.
    device.BeginFrame();
    EXPECT_EQ(1, effect.RenderDropsOnMesh(&device, nullptr, 0, MakeGlass(kPane, kPaneIndices, 0).Get(), world));
    EXPECT_EQ(1, effect.RenderDropsOnMesh(&device, nullptr, 0, MakeGlass(kPane, {0, 1, 9}).Get(), world));
    EXPECT_EQ(effect.GetMeshRenderCount(), 3);
    EXPECT_TRUE(LensDropEvents(device).empty());

    // Keeping again forgets the kept pass.
    effect.KeepPasses(true);
    effect.KeepPasses(false);
    EXPECT_EQ(1, effect.RenderDropsOnMesh(&device, nullptr, 0, glass.Get(), world));
    EXPECT_TRUE(LensDropEvents(device).empty());
}

} // namespace
