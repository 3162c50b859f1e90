// Draws from buffers: what each draw reads is logged with it (streams, index buffer, layout,
// range), so that a drawing backend can replay it; a draw without buffers is logged as such
// and one reaching past its buffers is logged refused and counted.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/IndexBufferManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/VertexBufferManager.h"

using namespace ZUN;

namespace {

// Draws a small quad on a CRenderDevice and reads back the event each draw logs, checking what was
// recorded and whether the draw was made or refused. Quad builds the buffers and a mesh;
// BindBuffers puts them on the device, and later SetIndices or SetStreamSource calls replace
// single bindings before a draw. DrawIndexedPrimitive returns 1 for a draw made and 0 for one
// refused, yet both leave an event. The refused count belongs to the device and grows across the
// draws of a test.
const SVertexElement kQuadPositions[] = {{0, CVertexDeclaration::kTypeFloat3, CVertexDeclaration::kUsagePosition, 0},
                                    {0, CVertexDeclaration::kTypeEnd, 255, 0}};
const SVertexElement kQuadUvs[] = {{0, CVertexDeclaration::kTypeFloat2, CVertexDeclaration::kUsageTexCoord, 0},
                              {0, CVertexDeclaration::kTypeEnd, 255, 0}};

// Hands a newly created object's reference over to a TRef. The TRef takes its own reference before
// the creator's is released; the other way round the count could reach zero and leave the TRef
// holding a dead object.
template <typename T>
TRef<T> HeldFrom(T* created)
{
    TRef<T> held(created);
    ObjectRef::Release(created);
    return held;
}

// A quad of four vertices and six 16-bit indices, two triangles.
struct Quad {
    TRef<IVertexBuffer> positions = HeldFrom(CVertexBufferManager::Create(0, 4, kQuadPositions, 0));
    TRef<IVertexBuffer> uvs = HeldFrom(CVertexBufferManager::Create(0, 4, kQuadUvs, 0));
    TRef<IIndexBuffer> indices = HeldFrom(CIndexBufferManager::Create(0, 6, 0, IIndexBuffer::kFormatIndex16));
    TRef<CMesh> mesh{new CMesh()};
    Quad()
    {
        auto* list = static_cast<uint16_t*>(indices->Lock(IIndexBuffer::kLockDiscard));
        // Triangles 0-1-2 and 2-1-3 share an edge. The largest index is 3, the last of the four
        // vertices, and the six 16-bit values fill the buffer exactly.
        const uint16_t quad[] = {0, 1, 2, 2, 1, 3};
        std::memcpy(list, quad, sizeof quad);
        indices->Unlock();
        mesh->SetType(CMesh::kTriangleList);
        // The order of adding gives the stream numbers: positions become stream 0 and uvs stream
        // 1, although both declarations name stream 0.
        mesh->AddVertexBuffer(positions.Get());
        mesh->AddVertexBuffer(uvs.Get());
        mesh->AddIndexBuffer(indices.Get());
    }
};

} // namespace

TEST(DrawBuffers, ADrawNamesItsStreamsIndicesLayoutAndRange)
{
    CRenderDevice device(64, 64);
    Quad quad;
    quad.mesh->BindBuffers(&device);
    GMatrix world = GMatrix::IDENTITY;
    world.m[3][0] = 5.0f;
    device.SetTransform(kTransformWorld, world);
    // The event is expected to hold this array's own address, not a copy, so the palette has to
    // outlive every reading of the event.
    const GMatrix palette[2] = {GMatrix::IDENTITY, GMatrix::IDENTITY};
    device.SetSkinMatrixPalette(palette, 2);
    device.BeginFrame();
    ASSERT_EQ(1, device.DrawIndexedPrimitive(CMesh::kTriangleList, 0, 0, 4, 0, 2));
    ASSERT_EQ(1u, device.GetEventCount());
    const RenderEvent& e = device.GetEvent(0);
    EXPECT_EQ(RenderEventKind::kDraw, e.kind);
    EXPECT_EQ(uint32_t(kDrawIndexed), e.flags);
    EXPECT_EQ(2u, e.value);
    const SBufferDraw& d = e.GetBufferDraw();
    EXPECT_EQ(quad.positions->GetSerial(), d.streams[0].serial);
    // Strides follow from the declarations: three floats make 12 bytes, two floats make 8.
    EXPECT_EQ(12u, d.streams[0].stride);
    EXPECT_EQ(quad.uvs->GetSerial(), d.streams[1].serial);
    EXPECT_EQ(8u, d.streams[1].stride);
    // Serial 0 marks a stream with nothing bound.
    EXPECT_EQ(0u, d.streams[2].serial);
    EXPECT_EQ(quad.indices->GetSerial(), d.indices);
    EXPECT_EQ(2u, d.indexSize);
    ASSERT_NE(nullptr, d.declaration);
    EXPECT_EQ(quad.mesh->GetVertexDeclaration(), d.declaration);
    ASSERT_EQ(2u, d.declaration->GetElements().size());
    EXPECT_EQ(1u, d.declaration->GetElements()[1].stream);
    EXPECT_EQ(0u, d.startIndex);
    EXPECT_EQ(6u, d.indexCount);
    EXPECT_EQ(4u, d.vertexCount);
    EXPECT_EQ(5.0f, d.world.m[3][0]) << "the transform the draw is made with";
    EXPECT_EQ(palette, d.skinPalette);
    EXPECT_EQ(2u, d.skinMatrices);
    EXPECT_EQ(0u, device.GetRefusedDrawCount());
}

TEST(DrawBuffers, ARangePastItsBuffersIsLoggedRefusedAndCounted)
{
    CRenderDevice device(64, 64);
    Quad quad;
    quad.mesh->BindBuffers(&device);
    device.BeginFrame();
    // Each row breaks one limit of six indices and four vertices: indices 3 to 8 are wanted where
    // 5 is the last; base 1 plus 4 vertices makes 5; base -1 starts before the buffer; a triangle
    // in order from vertex 2 needs vertex 4.
    const struct {
        const char* what;
        int32_t baseVertex;
        uint32_t vertices, startIndex, primitives;
        bool indexed;
    } cases[] = {
        {"6 indices from index 3", 0, 4, 3, 2, true},
        {"vertices past the streams", 1, 4, 0, 2, true},
        {"a negative base vertex", -1, 4, 0, 1, true},
        {"in order past the vertices", 2, 4, 0, 1, false},
    };
    uint32_t refused = 0;
    for (const auto& c : cases) {
        // With no index buffer set, the same call takes the vertices in order.
        device.SetIndices(c.indexed ? quad.indices.Get() : nullptr);
        EXPECT_EQ(0, device.DrawIndexedPrimitive(CMesh::kTriangleList, c.baseVertex, 0, c.vertices, c.startIndex,
                                                 c.primitives))
            << c.what;
        const RenderEvent& e = device.GetEvents().back();
        EXPECT_EQ(RenderEventKind::kDraw, e.kind) << c.what;
        EXPECT_TRUE(e.flags & kDrawRefused) << c.what;
        EXPECT_EQ(++refused, device.GetRefusedDrawCount()) << c.what;
    }
    // Within the buffers both ways draw.
    device.SetIndices(nullptr);
    // A strip of two triangles needs 2 + 2 = 4 vertices, just what the streams hold.
    EXPECT_EQ(1, device.DrawIndexedPrimitive(CMesh::kTriangleStrip, 0, 0, 4, 0, 2));
    device.SetIndices(quad.indices.Get());
    EXPECT_EQ(1, device.DrawIndexedPrimitive(CMesh::kTriangleList, 0, 0, 4, 3, 1));
    EXPECT_EQ(refused, device.GetRefusedDrawCount());
    // Four refused draws and two made ones: refusal does not keep a draw out of the log.
    EXPECT_EQ(6u, device.GetEventCount());
}

TEST(DrawBuffers, ADrawWithoutStreamsIsLoggedAsOneWithoutBuffers)
{
    CRenderDevice device(64, 64);
    CMesh bare;
    bare.BindBuffers(&device);
    device.BeginFrame();
    EXPECT_EQ(1, device.DrawIndexedPrimitive(CMesh::kTriangleList, 0, 0, 3, 0, 1));
    ASSERT_EQ(1u, device.GetEventCount());
    // Equality, not a bit test: neither the indexed nor the refused flag may be set beside it.
    EXPECT_EQ(uint32_t(kDrawNoBuffers), device.GetEvent(0).flags);
    EXPECT_EQ(0u, device.GetEvent(0).GetBufferDraw().streams[0].serial);
    EXPECT_EQ(0u, device.GetRefusedDrawCount());
}

TEST(DrawBuffers, AStreamOffsetAndStrideAreReadAsBound)
{
    CRenderDevice device(64, 64);
    Quad quad;
    quad.mesh->BindBuffers(&device);
    // Stream 0 read from its second vertex: three vertices are left.
    device.SetStreamSource(0, quad.positions.Get(), 12, 12);
    device.SetIndices(nullptr);
    // Skipping 12 of the 48 bytes leaves 36, three vertices of 12, so one triangle fits. The strip
    // below needs four and is refused, though stream 1 still holds four.
    EXPECT_EQ(1, device.DrawIndexedPrimitive(CMesh::kTriangleList, 0, 0, 3, 0, 1));
    EXPECT_EQ(12u, device.GetEvents().back().GetBufferDraw().streams[0].offset);
    EXPECT_EQ(0, device.DrawIndexedPrimitive(CMesh::kTriangleStrip, 0, 0, 4, 0, 2));
    EXPECT_EQ(0, device.SetStreamSource(4, quad.positions.Get(), 0, 0));
}

TEST(DrawBuffers, AnIndexPastTheStreamsIsRefusedThoughTheDeclaredRangeFits)
{
    CRenderDevice device(64, 64);
    Quad quad;
    quad.mesh->BindBuffers(&device);
    device.BeginFrame();
    // Two triangles of the quad, then one naming vertex 9 of four; 32-bit indices as well.
    for (uint32_t format : {IIndexBuffer::kFormatIndex16, IIndexBuffer::kFormatIndex32}) {
        TRef<IIndexBuffer> indices = HeldFrom(CIndexBufferManager::Create(0, 9, 0, format));
        auto* memory = static_cast<uint8_t*>(indices->Lock(IIndexBuffer::kLockDiscard));
        const uint32_t list[] = {0, 1, 2, 2, 1, 3, 0, 9, 1};
        // Copies the first two or four bytes of each 32-bit value; for 16-bit indices this gives
        // the right number on a little-endian machine only.
        for (uint32_t i = 0; i < 9; ++i) std::memcpy(memory + i * indices->GetIndexSize(), &list[i], indices->GetIndexSize());
        indices->Unlock();
        EXPECT_EQ(9u, indices->GetLargestIndex());
        device.SetIndices(indices.Get());
        // The device is shared by both formats, so the second round starts from the three refusals
        // of the first.
        const uint32_t refusedBefore = device.GetRefusedDrawCount();
        // Only the indices a draw reads count, after the base vertex is added. The first row stops
        // before the 9 and draws; the last reads 2, 1, 3, which base 1 turns into 3, 2, 4, and
        // there is no vertex 4.
        const struct {
            const char* what;
            int32_t baseVertex;
            uint32_t vertices, startIndex, primitives;
            bool drawn;
        } cases[] = {
            // Each declares a range the streams' four vertices hold.
            {"the quad's triangles, though the buffer holds a 9", 0, 4, 0, 2, true},
            {"the triangle naming vertex 9", 0, 4, 6, 1, false},
            {"all three", 0, 4, 0, 3, false},
            {"the quad's last triangle moved one vertex on", 1, 3, 3, 1, false},
        };
        uint32_t refused = refusedBefore;
        for (const auto& c : cases) {
            EXPECT_EQ(c.drawn ? 1 : 0, device.DrawIndexedPrimitive(CMesh::kTriangleList, c.baseVertex, 0, c.vertices,
                                                                   c.startIndex, c.primitives))
                << c.what;
            EXPECT_EQ(!c.drawn, (device.GetEvents().back().flags & kDrawRefused) != 0) << c.what;
            if (!c.drawn) ++refused;
            EXPECT_EQ(refused, device.GetRefusedDrawCount()) << c.what;
        }
        // Rewritten within the quad, the whole buffer draws.
        memory = static_cast<uint8_t*>(indices->Lock(0));
        // Position 7 holds the 9. Zeroing it alone relies on this lock, made without the discard
        // flag, keeping the other indices; the largest is then 3, which also shows that the value
        // follows a rewrite.
        std::memset(memory + 7 * indices->GetIndexSize(), 0, indices->GetIndexSize());
        indices->Unlock();
        EXPECT_EQ(3u, indices->GetLargestIndex());
        EXPECT_EQ(1, device.DrawIndexedPrimitive(CMesh::kTriangleList, 0, 0, 4, 0, 3));
    }
}
