// A 3D object with two alternative mesh sets and one material: one set is drawn while the
// other is rewritten (skid trails, the scenery's cloth).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

namespace ZUN {

class COverlayObj : public CObject3d {
public:
    static constexpr uint32_t kClassOverlayObj = 0x0C0E7A1Au;
    // Engine class and pool codes the buffers are made with.
    static constexpr uint32_t kVertexBufferCode = 0x45966538u;
    static constexpr uint32_t kIndexBufferCode = 0x4CFFFFCEu;
    static constexpr uint32_t kMaterialClass = 0x6B56496Eu;
    // Usages of the furrow layout's lighting elements.
    static constexpr uint8_t kUsageNormal = 3;
    static constexpr uint8_t kUsageTangent = 7;

    COverlayObj() = default;
    ~COverlayObj() override;
    uint32_t GetClassId() const override { return kClassOverlayObj; }

    // Two meshes with the flags, one in each set, sharing a new material; false when the
    // engine cannot make them.
    bool BuildMeshes(uint32_t meshFlags);
    // The held material is released; the new one held and given to both meshes.
    void SetMaterial(Material* material);
    Material* GetMaterial() const { return m_pMaterial; }
    uint32_t GetMeshFlags() const { return m_meshFlags; }
    // One vertex buffer per mesh with the skid or furrow layout; false when one is refused.
    bool CreateVertexBuffers(uint32_t vertexCount, bool colour, bool furrow);
    // One index buffer per mesh with `separate`, else one shared by both.
    bool CreateIndexBuffers(uint32_t indexCount, bool separate);
    void ShareIndexBuffer(IIndexBuffer* buffer);

    void SetCurrentMeshSet(int index) { m_current = index & 1; }
    int GetCurrentMeshSet() const { return m_current; }
    // The set that is drawn.
    const std::vector<TRef<CMesh>>& GetCurrentMeshes() const { return m_sets[m_current]; }
    CMesh* GetMesh(int set) const { return m_sets[set & 1].empty() ? nullptr : m_sets[set & 1][0].Get(); }
    IVertexBuffer* GetVertexBuffer(int set) const;

    // Draws the first mesh of the current set (counted: nothing is drawn headless).
    void Render();
    uint32_t GetRenderCount() const { return m_renderCount; }
    int GetLastRenderedSet() const { return m_lastRendered; }

    // The vertex layouts, without the end element.
    static std::vector<SVertexElement> Layout(bool colour, bool furrow);

private:
    int m_current = 0;
    std::vector<TRef<CMesh>> m_sets[2];
    Material* m_pMaterial = nullptr;
    uint32_t m_meshFlags = 0;
    uint32_t m_renderCount = 0;
    int m_lastRendered = -1;
};

// A new overlay of the "SkidOverlay" category (one reference for the caller).
COverlayObj* CreateSkidOverlay();

} // namespace ZUN
