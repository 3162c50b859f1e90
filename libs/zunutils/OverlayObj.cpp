// Overlay objects: two mesh sets over double vertex buffers.
#include "libs/zunutils/OverlayObj.h"

#include <new>

#include "platform/engine/Variant.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/MaterialManager.h"
#include "platform/render/MeshManager.h"
#include "platform/render/VertexBufferManager.h"

namespace ZUN {

// The material is a raw pointer whose reference is counted by hand in SetMaterial, so it has to be
// given back here; the meshes sit in TRefs and release themselves.
COverlayObj::~COverlayObj()
{
    ObjectRef::Release(m_pMaterial);
    m_pMaterial = nullptr;
}

// Call it once per overlay and before making buffers: meshes are appended to the sets, while the
// other methods use element 0 only. The meshes come before the material because SetMaterial hands
// it only to meshes that already exist.
bool COverlayObj::BuildMeshes(uint32_t meshFlags)
{
    m_meshFlags = meshFlags;
    for (auto& set : m_sets) {
        CMesh* mesh = CMeshManager::Create();
        if (!mesh) return false;
        set.emplace_back(mesh);
        ObjectRef::Release(mesh); // the set holds it
    }
    Material* material = CMaterialManager::Create(kMaterialClass, 0);
    if (!material) return false;
    SetMaterial(material);
    ObjectRef::Release(material);
    return true;
}

void COverlayObj::SetMaterial(Material* material)
{
    // Taking the new reference before dropping the old one keeps the material alive when the same
    // one is set again.
    ObjectRef::AddRef(material);
    ObjectRef::Release(m_pMaterial);
    m_pMaterial = material;
    for (auto& set : m_sets)
        if (!set.empty()) set[0]->SetMaterial(material);
}

// Despite its name, `colour` decides whether texture coordinates are present; the colour element
// is in all four layouts. Offsets add up the sizes before them: float2 is 8 bytes, float3 12,
// float4 16 and a colour 4. The textured furrow layout thus runs 0, 8, 20, 24, 40 and ends at 52
// bytes, the plain one without texture at 16.
std::vector<SVertexElement> COverlayObj::Layout(bool colour, bool furrow)
{
    using D = CVertexDeclaration;
    std::vector<SVertexElement> e;
    if (colour && !furrow) {
        e = {{0, D::kTypeFloat3, D::kUsagePosition, 0},
             {12, D::kTypeColour, D::kUsageColour, 0},
             {16, D::kTypeFloat2, D::kUsageTexCoord, 0}};
    } else if (colour && furrow) {
        e = {{0, D::kTypeFloat2, D::kUsageTexCoord, 0},
             {8, D::kTypeFloat3, D::kUsagePosition, 0},
             {20, D::kTypeColour, D::kUsageColour, 0},
             {24, D::kTypeFloat4, kUsageTangent, 0},
             {40, D::kTypeFloat3, kUsageNormal, 0}};
    } else if (!furrow) {
        e = {{0, D::kTypeFloat3, D::kUsagePosition, 0}, {12, D::kTypeColour, D::kUsageColour, 0}};
    } else {
        e = {{0, D::kTypeFloat3, D::kUsagePosition, 0},
             {12, D::kTypeColour, D::kUsageColour, 0},
             {16, D::kTypeFloat4, kUsageTangent, 0},
             {32, D::kTypeFloat3, kUsageNormal, 0}};
    }
    return e;
}

bool COverlayObj::CreateVertexBuffers(uint32_t vertexCount, bool colour, bool furrow)
{
    std::vector<SVertexElement> elements = Layout(colour, furrow);
    // Create receives no element count, so this end marker is what stops the reading of the array.
    elements.push_back({0, CVertexDeclaration::kTypeEnd, 255, 0});
    for (auto& set : m_sets) {
        if (set.empty()) return false;
        IVertexBuffer* buffer = CVertexBufferManager::Create(kVertexBufferCode, vertexCount, elements.data(), 0);
        if (!buffer) return false;
        set[0]->AddVertexBuffer(buffer);
        ObjectRef::Release(buffer);
    }
    return true;
}

bool COverlayObj::CreateIndexBuffers(uint32_t indexCount, bool separate)
{
    IIndexBuffer* shared = nullptr;
    for (auto& set : m_sets) {
        if (set.empty()) return false;
        // The local reference is dropped before a second buffer replaces it, and the last one
        // after the loop. Shared use therefore makes one buffer and releases once; separate use
        // makes two and releases twice.
        if (separate || !shared) {
            if (shared) ObjectRef::Release(shared);
            shared = CIndexBufferManager::Create(kIndexBufferCode, indexCount, 0);
            if (!shared) return false;
        }
        set[0]->AddIndexBuffer(shared);
    }
    ObjectRef::Release(shared);
    return true;
}

void COverlayObj::ShareIndexBuffer(IIndexBuffer* buffer)
{
    for (auto& set : m_sets)
        if (!set.empty()) set[0]->AddIndexBuffer(buffer);
}

IVertexBuffer* COverlayObj::GetVertexBuffer(int set) const
{
    CMesh* mesh = GetMesh(set);
    return mesh ? mesh->GetVertexBuffer(0) : nullptr;
}

void COverlayObj::Render()
{
    if (m_sets[m_current].empty()) return;
    ++m_renderCount;
    m_lastRendered = m_current;
}

// The new overlay has no meshes, and Render does nothing until BuildMeshes has filled the sets.
COverlayObj* CreateSkidOverlay()
{
    auto* overlay = new (std::nothrow) COverlayObj();
    if (!overlay) return nullptr;
    ObjectRef::AddRef(overlay);
    overlay->SetProperty("ZUN_Category", GVariant::FromText("SkidOverlay"));
    return overlay;
}

} // namespace ZUN
