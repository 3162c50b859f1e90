// A drawable part of an object: the material it is drawn with, the sizes of its geometry
// and, when it was built with them, its vertex and index buffers. Objects hold their meshes
// in an array.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/BoundingSphere.h"
#include "platform/render/Frustum.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderObject.h"
#include "platform/render/VertexBuffer.h"

namespace ZUN {

class CRenderDevice;

class CMesh : public CRenderObject {
public:
    // Primitive types, as the device names them.
    static constexpr uint32_t kTriangleList = 1;
    static constexpr uint32_t kTriangleStrip = 3;
    static constexpr uint32_t kLineList = 4;
    static constexpr uint32_t kLineStrip = 5;

    CMesh() = default;
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;
    explicit CMesh(Material* material) { SetMaterial(material); }
    ~CMesh() override
    {
        SetMaterial(nullptr);
        RemoveBuffers();
        AssignRef(m_pInstanceBuffer, static_cast<IVertexBuffer*>(nullptr));
    }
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
        AssignRef(m_pInstanceBuffer, source->m_pInstanceBuffer);
        m_instanceOffset = source->m_instanceOffset;
        m_instances = source->m_instances;
        m_bFourWeights = source->m_bFourWeights;
        m_box = source->m_box;
        m_bHasBox = source->m_bHasBox;
        m_sphere = source->m_sphere;
        RemoveBuffers();
        for (IVertexBuffer* buffer : source->m_vertexBuffers) AddVertexBufferOnly(buffer);
        AssignRef(m_pIndexBuffer, source->m_pIndexBuffer);
        return 1;
    }

    // Counted; null draws with none.
    void SetMaterial(Material* material) { AssignRef(m_pMaterial, material); }
    Material* GetMaterial() const { return m_pMaterial; }
    // The engine's name for giving a mesh its material.
    void AddMaterial(Material* material) { SetMaterial(material); }
    void SetType(uint32_t primitiveType) { m_primitiveType = primitiveType; }

    // Vertex buffers, counted, in the order added; the first one gives the mesh its vertex
    // count. Null and a buffer already held are refused.
    bool AddVertexBuffer(IVertexBuffer* buffer)
    {
        if (!AddVertexBufferOnly(buffer)) return false;
        if (m_vertexBuffers.size() == 1) m_vertices = buffer->GetVertexCount();
        AssignRef(m_pDeclaration, static_cast<CVertexDeclaration*>(nullptr));
        return true;
    }
    uint32_t GetVertexBufferCount() const { return static_cast<uint32_t>(m_vertexBuffers.size()); }
    IVertexBuffer* GetVertexBuffer(uint32_t i) const { return i < m_vertexBuffers.size() ? m_vertexBuffers[i] : nullptr; }
    // The last vertex buffer whose layout has that usage and usage index, or null.
    IVertexBuffer* FindVertexBuffer(uint8_t usage, uint8_t usageIndex) const
    {
        for (size_t i = m_vertexBuffers.size(); i-- > 0;)
            if (m_vertexBuffers[i]->Has(usage, usageIndex)) return m_vertexBuffers[i];
        return nullptr;
    }
    // The index buffer, counted (a later one replaces it): the mesh then draws all its
    // indices, as many primitives as they make for the mesh's primitive type.
    void AddIndexBuffer(IIndexBuffer* buffer)
    {
        AssignRef(m_pIndexBuffer, buffer);
        if (!buffer) return;
        m_indices = buffer->GetIndexCount();
        m_indexBufferSize = m_indices;
        m_primitives = CountPrimitives(m_primitiveType, m_indices);
    }
    IIndexBuffer* GetIndexBuffer() const { return m_pIndexBuffer; }
    // Primitives that `indices` indices make: lists of three or two, strips one per index
    // past the first two or one.
    static uint32_t CountPrimitives(uint32_t primitiveType, uint32_t indices)
    {
        switch (primitiveType) {
        case kTriangleList: return indices / 3;
        case kTriangleStrip: return indices >= 3 ? indices - 2 : 0;
        case kLineList: return indices / 2;
        case kLineStrip: return indices >= 2 ? indices - 1 : 0;
        default: return 0;
        }
    }

    // Draws the mesh with its material on the context's device: its buffers bound, the
    // material's technique begun, every pass drawn, the technique ended. 0 without a
    // material or an open context's device, else 1.
    int Render(CRenderDeviceStateContext* context);

    // The layout of the mesh's vertex buffers, buffer i read as stream i, and of its instance
    // buffer as the stream after them (made on first use and kept while the instance layout
    // stays; null without vertex buffers or with more than four streams).
    CVertexDeclaration* CreateVertexDeclaration();
    CVertexDeclaration* GetVertexDeclaration() const { return m_pDeclaration; }
    // The stream the instance buffer is bound to (after the vertex buffers).
    uint32_t GetInstanceStream() const { return GetVertexBufferCount(); }
    // Binds what a draw of the mesh reads: its vertex buffers as streams 0 to 3 and its
    // instance buffer as the next one, from its first instance drawn (the others unbound),
    // `indices` (the mesh's own index buffer when null) and its layout. A mesh without
    // buffers unbinds them all: its draws are logged as draws without buffers.
    void BindBuffers(CRenderDevice* device, IIndexBuffer* indices = nullptr);

    // The local sphere holding the mesh (empty until set).
    void SetBoundingSphere(const CBoundingSphere& sphere) { m_sphere = sphere; }
    const CBoundingSphere& GetBoundingSphere() const { return m_sphere; }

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
    // The index buffer's size without a buffer (a mesh built with one gets its count): how
    // many indices it holds (0: the mesh has none). An instanced
    // mesh's buffer repeats the mesh's indices once per instance it draws at a time.
    void SetIndexBuffer(uint32_t indexCount) { m_indexBufferSize = indexCount; }
    bool HasIndexBuffer() const { return m_pIndexBuffer != nullptr || m_indexBufferSize != 0; }
    uint32_t GetIndexBufferSize() const { return m_indexBufferSize; }
    // The instance buffer (counted; a per-instance stream, null: none), the first instance
    // drawn and how many. A buffer of another layout makes the mesh's layout anew.
    void SetInstanceBuffer(IVertexBuffer* buffer, uint32_t offset, uint32_t instances)
    {
        if (!SameLayout(buffer, m_pInstanceBuffer)) AssignRef(m_pDeclaration, static_cast<CVertexDeclaration*>(nullptr));
        AssignRef(m_pInstanceBuffer, buffer);
        m_instanceOffset = offset;
        m_instances = instances;
    }
    IVertexBuffer* GetInstanceBuffer() const { return m_pInstanceBuffer; }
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
    static bool SameLayout(const IVertexBuffer* a, const IVertexBuffer* b)
    {
        if (!a || !b) return a == b;
        const std::vector<SVertexElement>& x = a->GetElements();
        const std::vector<SVertexElement>& y = b->GetElements();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].offset != y[i].offset || x[i].type != y[i].type || x[i].usage != y[i].usage ||
                x[i].usageIndex != y[i].usageIndex)
                return false;
        return true;
    }
    bool AddVertexBufferOnly(IVertexBuffer* buffer)
    {
        if (!buffer) return false;
        for (IVertexBuffer* held : m_vertexBuffers)
            if (held == buffer) return false;
        ObjectRef::AddRef(buffer);
        m_vertexBuffers.push_back(buffer);
        return true;
    }
    void RemoveBuffers()
    {
        while (!m_vertexBuffers.empty()) {
            IVertexBuffer* buffer = m_vertexBuffers.back();
            m_vertexBuffers.pop_back();
            ObjectRef::Release(buffer);
        }
        AssignRef(m_pIndexBuffer, static_cast<IIndexBuffer*>(nullptr));
        AssignRef(m_pDeclaration, static_cast<CVertexDeclaration*>(nullptr));
    }

    Material* m_pMaterial = nullptr;
    std::vector<IVertexBuffer*> m_vertexBuffers;
    IIndexBuffer* m_pIndexBuffer = nullptr;
    CVertexDeclaration* m_pDeclaration = nullptr;
    CBoundingSphere m_sphere;
    GBox m_box;
    bool m_bHasBox = false;
    uint32_t m_primitiveType = kTriangleList;
    uint32_t m_vertices = 3;
    uint32_t m_indices = 3;
    uint32_t m_primitives = 1;
    uint32_t m_indexBufferSize = 3;
    IVertexBuffer* m_pInstanceBuffer = nullptr;
    uint32_t m_instanceOffset = 0;
    uint32_t m_instances = 0;
    bool m_bFourWeights = false;
};

} // namespace ZUN
