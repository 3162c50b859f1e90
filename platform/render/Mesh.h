// A drawable part of an object: the material it is drawn with and the sizes of its
// geometry (a device without a GPU keeps no vertices). Objects hold their meshes in an array.
#pragma once
#include <cstdint>

#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CMesh : public CRenderObject {
public:
    CMesh() = default;
    explicit CMesh(Material* material) { SetMaterial(material); }
    ~CMesh() override { SetMaterial(nullptr); }
    // A new mesh (no reference taken).
    Object* Instance() const override { return new CMesh(); }
    // Takes another mesh's name, material, geometry and buffers; 0 for another kind.
    int Copy(const Object& other) override
    {
        const auto* source = dynamic_cast<const CMesh*>(&other);
        if (!source || source == this) return 0;
        SetNameId(source->GetNameId());
        SetMaterial(source->m_pMaterial);
        m_primitiveType = source->m_primitiveType;
        m_vertices = source->m_vertices;
        m_indices = source->m_indices;
        m_primitives = source->m_primitives;
        m_indexBufferSize = source->m_indexBufferSize;
        m_pInstanceBuffer = source->m_pInstanceBuffer;
        m_instanceOffset = source->m_instanceOffset;
        m_instances = source->m_instances;
        m_bFourWeights = source->m_bFourWeights;
        m_box = source->m_box;
        m_bHasBox = source->m_bHasBox;
        return 1;
    }

    // Counted; null draws with none.
    void SetMaterial(Material* material) { AssignRef(m_pMaterial, material); }
    Material* GetMaterial() const { return m_pMaterial; }

    // The geometry drawn: primitive type, vertices, indices and primitives of one draw.
    void SetGeometry(uint32_t primitiveType, uint32_t vertices, uint32_t indices, uint32_t primitives)
    {
        m_primitiveType = primitiveType;
        m_vertices = vertices;
        m_indices = indices;
        m_primitives = primitives;
    }
    uint32_t GetPrimitiveType() const { return m_primitiveType; }
    uint32_t GetNumVertices() const { return m_vertices; }
    uint32_t GetNumIndices() const { return m_indices; }
    uint32_t GetNumPrimitives() const { return m_primitives; }
    // The index buffer: how many indices it holds (0: the mesh has none). An instanced
    // mesh's buffer repeats the mesh's indices once per instance it draws at a time.
    void SetIndexBuffer(uint32_t indexCount) { m_indexBufferSize = indexCount; }
    bool HasIndexBuffer() const { return m_indexBufferSize != 0; }
    uint32_t GetIndexBufferSize() const { return m_indexBufferSize; }
    // The instance buffer (any non-null token stands for it), its offset and the instances.
    void SetInstanceBuffer(const void* buffer, uint32_t offset, uint32_t instances)
    {
        m_pInstanceBuffer = buffer;
        m_instanceOffset = offset;
        m_instances = instances;
    }
    const void* GetInstanceBuffer() const { return m_pInstanceBuffer; }
    uint32_t GetInstanceBufferOffset() const { return m_instanceOffset; }
    uint32_t GetNumInstances() const { return m_instances; }
    // Whether a vertex buffer carries four bone weights per vertex (blend-weight usage, index 0).
    void SetFourBoneWeights(bool on) { m_bFourWeights = on; }
    bool HasFourBoneWeights() const { return m_bFourWeights; }

    // The local box of one instance of the geometry, when the mesh was given one.
    void SetLocalBoundingBoxSingleInstance(const GBox& box)
    {
        m_box = box;
        m_bHasBox = true;
    }
    bool GetLocalBoundingBoxSingleInstance(GBox* box) const
    {
        if (m_bHasBox && box) *box = m_box;
        return m_bHasBox;
    }

private:
    Material* m_pMaterial = nullptr;
    GBox m_box;
    bool m_bHasBox = false;
    uint32_t m_primitiveType = 4; // triangle list
    uint32_t m_vertices = 3;
    uint32_t m_indices = 3;
    uint32_t m_primitives = 1;
    uint32_t m_indexBufferSize = 3;
    const void* m_pInstanceBuffer = nullptr;
    uint32_t m_instanceOffset = 0;
    uint32_t m_instances = 0;
    bool m_bFourWeights = false;
};

} // namespace ZUN
