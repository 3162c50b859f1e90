// A drawable part of an object: the material it is drawn with (its geometry is not kept
// by a device without a GPU). Objects hold their meshes in an array.
#pragma once
#include "platform/render/Material.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CMesh : public CRenderObject {
public:
    CMesh() = default;
    explicit CMesh(Material* material) { SetMaterial(material); }
    ~CMesh() override { SetMaterial(nullptr); }

    // Counted; null draws with none.
    void SetMaterial(Material* material) { AssignRef(m_pMaterial, material); }
    Material* GetMaterial() const { return m_pMaterial; }

private:
    Material* m_pMaterial = nullptr;
};

} // namespace ZUN
