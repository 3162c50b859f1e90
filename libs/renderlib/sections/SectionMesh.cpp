/*
 * Builds a ready-to-draw mesh from plain arrays: the vertex buffer is made and filled first, then
 * the index buffer, and the mesh is created only once both hold their data.
 */
#include "libs/renderlib/sections/SectionMesh.h"

#include <cstring>

#include "libs/genericlib/ObjectId.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/MeshManager.h"
#include "platform/render/VertexBufferManager.h"

namespace RenderLib {

ZUN::CMesh* BuildSectionMesh(const char* name, uint32_t primitiveType, const ZUN::SVertexElement* elements,
                             const float* vertexData, uint32_t vertexCount, const uint16_t* indices,
                             uint32_t indexCount, ZUN::Material* material)
{
    const uint32_t stride = ZUN::CVertexDeclaration::ComputeStride(elements);
    // A zero stride or an empty array leaves here, before there is a buffer to release.
    if (stride == 0 || vertexCount == 0 || indexCount == 0) return nullptr;
    ZUN::IVertexBuffer* vb = ZUN::CVertexBufferManager::Create(kSectionMeshVertexClass, vertexCount, elements, 0);
    if (!vb) return nullptr;
    void* vertices = vb->Lock(ZUN::IVertexBuffer::kLockDiscard);
    if (!vertices) {
        ZUN::ObjectRef::Release(vb);
        return nullptr;
    }
    std::memcpy(vertices, vertexData, size_t(stride) * vertexCount);
    vb->Unlock();
    ZUN::IIndexBuffer* ib = ZUN::CIndexBufferManager::Create(kSectionMeshIndexClass, indexCount, 0);
    void* at = ib ? ib->Lock(ZUN::IIndexBuffer::kLockDiscard) : nullptr;
    // Reached when the index buffer could not be made and also when it could not be locked; the
    // filled vertex buffer has to go too.
    if (!at) {
        ZUN::ObjectRef::Release(ib);
        ZUN::ObjectRef::Release(vb);
        return nullptr;
    }
    std::memcpy(at, indices, sizeof(uint16_t) * indexCount);
    ib->Unlock();

    ZUN::CMesh* mesh = ZUN::CMeshManager::Create();
    mesh->SetNameId(ZUN::CObjectId::HashOf(name));
    mesh->SetType(primitiveType);
    mesh->AddVertexBuffer(vb);
    mesh->AddIndexBuffer(ib);
    mesh->AddMaterial(material);
    // These references are dropped only after the mesh has been given both buffers. The material
    // is the caller's and is not released.
    ZUN::ObjectRef::Release(vb);
    ZUN::ObjectRef::Release(ib);
    return mesh;
}

} // namespace RenderLib
