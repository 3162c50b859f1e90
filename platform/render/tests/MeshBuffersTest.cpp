// Meshes built at run time: vertex and index buffers that are locked to write and read
// back, their layouts and formats, and meshes that hold them.
#include "platform/render/IndexBufferManager.h"
#include "platform/render/MeshManager.h"
#include "platform/render/VertexBufferManager.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace ZUN;

namespace {

// Position (3 floats) then texture coordinates of set 2 (2 floats): what a windscreen has.
const SVertexElement kPositionAndUv[] = {{0, CVertexDeclaration::kTypeFloat3, 0, 0},
                                         {12, CVertexDeclaration::kTypeFloat2, 6, 2},
                                         {0, CVertexDeclaration::kTypeEnd, 255, 0}};

// Holds the one reference a manager's creation gave the caller.
template <typename T>
TRef<T> Adopt(T* created)
{
    TRef<T> held(created);
    ObjectRef::Release(created);
    return held;
}

} // namespace

TEST(MeshBuffers, VertexBufferLockedWritesAreReadBackByTheNextLock)
{
    TRef<IVertexBuffer> buffer;
    buffer = Adopt(CVertexBufferManager::Create(0x45966538, 3, kPositionAndUv, 0));
    ASSERT_NE(nullptr, buffer.Get());
    EXPECT_EQ(20u, buffer->GetStride());
    EXPECT_EQ(3u, buffer->GetVertexCount());

    auto* written = static_cast<float*>(buffer->Lock(IVertexBuffer::kLockDiscard));
    ASSERT_NE(nullptr, written);
    EXPECT_TRUE(buffer->IsLocked());
    EXPECT_EQ(nullptr, buffer->Lock(IVertexBuffer::kLockReadOnly)) << "a buffer is locked once at a time";
    for (int i = 0; i < 15; ++i) written[i] = static_cast<float>(i) * 0.5f;
    buffer->Unlock();
    EXPECT_FALSE(buffer->IsLocked());

    const auto* read = static_cast<const float*>(buffer->Lock(IVertexBuffer::kLockReadOnly));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(IVertexBuffer::kLockReadOnly, buffer->GetLastLockFlags());
    EXPECT_EQ(2u, buffer->GetLockCount());
    EXPECT_EQ(5.0f, read[10]);  // vertex 2's x
    EXPECT_EQ(7.0f, read[14]);  // vertex 2's v
    buffer->Unlock();
}

TEST(MeshBuffers, VertexBufferAnswersWhichUsagesItsLayoutHas)
{
    TRef<IVertexBuffer> buffer;
    buffer = Adopt(CVertexBufferManager::Create(0x45966538, 1, kPositionAndUv, 0));
    ASSERT_NE(nullptr, buffer.Get());
    const struct {
        uint8_t usage, usageIndex;
        bool has;
        uint16_t offset;
    } cases[] = {{0, 0, true, 0}, {6, 2, true, 12}, {6, 0, false, 0}, {0, 1, false, 0}, {3, 0, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.has, buffer->Has(c.usage, c.usageIndex)) << int(c.usage) << "/" << int(c.usageIndex);
        const SVertexElement* e = buffer->FindElement(c.usage, c.usageIndex);
        ASSERT_EQ(c.has, e != nullptr);
        if (e) {
            EXPECT_EQ(c.offset, e->offset);
        }
    }
}

TEST(MeshBuffers, IndexBuffersOfBothFormatsHoldLittleEndianIndices)
{
    const struct {
        uint32_t format, size;
        uint8_t bytes[8];
    } cases[] = {{IIndexBuffer::kFormatIndex16, 2, {0x02, 0x01, 0xFF, 0xFF}},
                 {IIndexBuffer::kFormatIndex32, 4, {0x02, 0x01, 0, 0, 0xFF, 0xFF, 0x01, 0}},
                 {7, 2, {0x02, 0x01, 0xFF, 0xFF}}}; // an unknown format is 16-bit
    for (const auto& c : cases) {
        TRef<IIndexBuffer> buffer;
        buffer = Adopt(CIndexBufferManager::Create(0x4CFFFFCE, 2, 2, c.format));
        ASSERT_NE(nullptr, buffer.Get());
        EXPECT_EQ(c.size, buffer->GetIndexSize());
        EXPECT_EQ(2u, buffer->GetIndexCount());
        EXPECT_EQ(2u, buffer->GetPool());
        void* memory = buffer->Lock(IIndexBuffer::kLockDiscard);
        ASSERT_NE(nullptr, memory);
        EXPECT_EQ(nullptr, buffer->Lock(0));
        std::memcpy(memory, c.bytes, 2 * c.size);
        buffer->Unlock();
        const void* read = buffer->Lock(IIndexBuffer::kLockReadOnly);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(0x0102u, buffer->ReadIndex(read, 0));
        EXPECT_EQ(c.size == 4 ? 0x1FFFFu : 0xFFFFu, buffer->ReadIndex(read, 1));
        EXPECT_EQ(0u, buffer->ReadIndex(read, 2)) << "past the end";
        buffer->Unlock();
        EXPECT_EQ(0, std::memcmp(buffer->GetData(), c.bytes, 2 * c.size));
    }
}

TEST(MeshBuffers, OnlyAWritingLockMakesNewContent)
{
    TRef<IVertexBuffer> vertices;
    vertices = Adopt(CVertexBufferManager::Create(0x45966538, 4, kPositionAndUv, 0));
    TRef<IIndexBuffer> indices;
    indices = Adopt(CIndexBufferManager::Create(0x4CFFFFCE, 6, 0));
    ASSERT_NE(nullptr, vertices.Get());
    ASSERT_NE(nullptr, indices.Get());
    EXPECT_EQ(0u, vertices->GetContentVersion());
    EXPECT_EQ(0u, indices->GetContentVersion());
    const uint32_t flags[] = {IVertexBuffer::kLockReadOnly, IVertexBuffer::kLockDiscard, 0u, IVertexBuffer::kLockReadOnly};
    const uint32_t versions[] = {0, 1, 2, 2};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(nullptr, vertices->Lock(flags[i]));
        ASSERT_NE(nullptr, indices->Lock(flags[i]));
        vertices->Unlock();
        indices->Unlock();
        EXPECT_EQ(versions[i], vertices->GetContentVersion()) << i;
        EXPECT_EQ(versions[i], indices->GetContentVersion()) << i;
    }
    // An unlock without a lock changes nothing.
    vertices->Unlock();
    indices->Unlock();
    EXPECT_EQ(2u, vertices->GetContentVersion());
    EXPECT_EQ(2u, indices->GetContentVersion());
}

TEST(MeshBuffers, ManagersRefuseEmptyBuffersAndWhatTheTestFilterRefuses)
{
    EXPECT_EQ(nullptr, CIndexBufferManager::Create(0x4CFFFFCE, 0, 0));
    EXPECT_EQ(nullptr, CVertexBufferManager::Create(0x45966538, 0, kPositionAndUv, 0));
    const SVertexElement unknown[] = {{0, 77, 0, 0}, {0, CVertexDeclaration::kTypeEnd, 255, 0}};
    EXPECT_EQ(nullptr, CVertexBufferManager::Create(0x45966538, 4, unknown, 0));

    auto previous = CIndexBufferManager::SetCreateFilter([](uint32_t, uint32_t count) { return count < 100; });
    EXPECT_EQ(nullptr, CIndexBufferManager::Create(0x4CFFFFCE, 100, 0));
    TRef<IIndexBuffer> small;
    small = Adopt(CIndexBufferManager::Create(0x4CFFFFCE, 99, 0));
    EXPECT_NE(nullptr, small.Get());
    CIndexBufferManager::SetCreateFilter(previous);
}

TEST(MeshBuffers, OffsetsAreAssignedInListOrderFromTheTypeSizes)
{
    // Half4 position, Half2 texture coordinates, Half4 tangent: a grid vertex.
    SVertexElement grid[] = {{0, CVertexDeclaration::kTypeHalf4, 0, 0},
                             {0, CVertexDeclaration::kTypeHalf2, 6, 0},
                             {0, CVertexDeclaration::kTypeHalf4, 7, 0},
                             {0, CVertexDeclaration::kTypeEnd, 255, 0}};
    EXPECT_EQ(20u, AssignVertexElementsOffsets(grid));
    EXPECT_EQ(0, grid[0].offset);
    EXPECT_EQ(8, grid[1].offset);
    EXPECT_EQ(12, grid[2].offset);
    EXPECT_EQ(20u, CVertexDeclaration::ComputeStride(grid));

    SVertexElement quad[] = {{0, CVertexDeclaration::kTypeFloat4, 0, 0},
                             {0, CVertexDeclaration::kTypeFloat2, 6, 0},
                             {0, CVertexDeclaration::kTypeFloat1, 5, 0},
                             {0, CVertexDeclaration::kTypeEnd, 255, 0}};
    EXPECT_EQ(28u, AssignVertexElementsOffsets(quad));
    EXPECT_EQ(16, quad[1].offset);
    EXPECT_EQ(24, quad[2].offset);

    SVertexElement bad[] = {{5, CVertexDeclaration::kTypeFloat3, 0, 0},
                            {9, 77, 6, 0},
                            {0, CVertexDeclaration::kTypeEnd, 255, 0}};
    EXPECT_EQ(0u, AssignVertexElementsOffsets(bad));
    EXPECT_EQ(5, bad[0].offset) << "a refused list keeps its offsets";
    EXPECT_EQ(9, bad[1].offset);
}

TEST(MeshBuffers, MeshHoldsItsBuffersAndDrawsAllTheirIndices)
{
    const int64_t before = CRenderObject::GetLiveCount();
    {
        const SVertexElement positions[] = {{0, CVertexDeclaration::kTypeFloat3, 0, 0},
                                            {0, CVertexDeclaration::kTypeEnd, 255, 0}};
        TRef<CMesh> mesh;
        mesh = Adopt(CMeshManager::Create());
        TRef<IVertexBuffer> first, second;
        first = Adopt(CVertexBufferManager::Create(0x45966538, 8, positions, 0));
        second = Adopt(CVertexBufferManager::Create(0x45966538, 8, kPositionAndUv, 0));
        TRef<IIndexBuffer> indices;
        indices = Adopt(CIndexBufferManager::Create(0x4CFFFFCE, 12, 0));
        ASSERT_TRUE(mesh && first && second && indices);

        EXPECT_FALSE(mesh->AddVertexBuffer(nullptr));
        EXPECT_TRUE(mesh->AddVertexBuffer(first.Get()));
        EXPECT_FALSE(mesh->AddVertexBuffer(first.Get())) << "held once";
        EXPECT_TRUE(mesh->AddVertexBuffer(second.Get()));
        mesh->AddIndexBuffer(indices.Get());
        EXPECT_EQ(2, first->GetRefCount());
        EXPECT_EQ(2, indices->GetRefCount());

        EXPECT_EQ(2u, mesh->GetVertexBufferCount());
        EXPECT_EQ(first.Get(), mesh->GetVertexBuffer(0));
        EXPECT_EQ(nullptr, mesh->GetVertexBuffer(2));
        EXPECT_EQ(second.Get(), mesh->FindVertexBuffer(0, 0)) << "the last one with positions";
        EXPECT_EQ(second.Get(), mesh->FindVertexBuffer(6, 2));
        EXPECT_EQ(nullptr, mesh->FindVertexBuffer(6, 0));
        EXPECT_EQ(indices.Get(), mesh->GetIndexBuffer());
        EXPECT_TRUE(mesh->HasIndexBuffer());
        EXPECT_EQ(8u, mesh->GetNumVertices());
        EXPECT_EQ(12u, mesh->GetNumIndices());
        EXPECT_EQ(12u, mesh->GetIndexBufferSize());
        EXPECT_EQ(4u, mesh->GetNumPrimitives()) << "a triangle list by default";

        // A copy shares the buffers with references of its own.
        TRef<CMesh> copy;
        copy = Adopt(CMeshManager::Create());
        ASSERT_EQ(1, copy->Copy(*mesh));
        EXPECT_EQ(3, first->GetRefCount());
        EXPECT_EQ(3, indices->GetRefCount());
        EXPECT_EQ(second.Get(), copy->FindVertexBuffer(6, 2));
    }
    EXPECT_EQ(before, CRenderObject::GetLiveCount()) << "every buffer given back with its meshes";
}

TEST(MeshBuffers, PrimitivesFollowTheMeshType)
{
    const struct {
        uint32_t type, indices, primitives;
    } cases[] = {{CMesh::kTriangleList, 12, 4}, {CMesh::kTriangleStrip, 4, 2}, {CMesh::kTriangleStrip, 2, 0},
                 {CMesh::kLineList, 6, 3},      {CMesh::kLineStrip, 6, 5},      {CMesh::kLineStrip, 1, 0},
                 {9, 12, 0}};
    for (const auto& c : cases) {
        TRef<CMesh> mesh;
        mesh = Adopt(CMeshManager::Create());
        TRef<IIndexBuffer> indices;
        indices = Adopt(CIndexBufferManager::Create(0x4CFFFFCE, c.indices, 0));
        mesh->SetType(c.type);
        mesh->AddIndexBuffer(indices.Get());
        EXPECT_EQ(c.type, mesh->GetPrimitiveType());
        EXPECT_EQ(c.primitives, mesh->GetNumPrimitives()) << "type " << c.type << ", " << c.indices;
    }
}

TEST(MeshBuffers, BoundingSphereGrowsToHoldBoth)
{
    CMesh mesh;
    EXPECT_TRUE(mesh.GetBoundingSphere().IsEmpty());
    CBoundingSphere sphere(GVector3().Set(0, 0, 0), 1.0f);
    sphere.Grow(CBoundingSphere());
    EXPECT_EQ(1.0f, sphere.GetRadius()) << "an empty sphere adds nothing";
    sphere.Grow(CBoundingSphere(GVector3().Set(0.5f, 0, 0), 0.25f));
    EXPECT_EQ(1.0f, sphere.GetRadius()) << "one already inside adds nothing";
    sphere.Grow(CBoundingSphere(GVector3().Set(4, 0, 0), 1.0f));
    EXPECT_FLOAT_EQ(3.0f, sphere.GetRadius());
    EXPECT_FLOAT_EQ(2.0f, sphere.GetCenter().x);
    sphere.Grow(CBoundingSphere(GVector3().Set(2, 0, 0), 10.0f));
    EXPECT_FLOAT_EQ(10.0f, sphere.GetRadius()) << "one holding it replaces it";
    mesh.SetBoundingSphere(sphere);
    EXPECT_FLOAT_EQ(10.0f, mesh.GetBoundingSphere().GetRadius());
}
