// A projected layer of a composed texture (a decal): its picture is projected through a
// box onto the composed texture's meshes, drawn in their texture space, cut by a mask,
// spread across the texture's seams and blended over the texture.
#pragma once
#include "libs/zunutils/Layer2D.h"

class CLayer3D : public CLayer2D {
public:
    CLayer3D() = default;
    ~CLayer3D() override;

    bool IsLayer3D() const override { return true; }
    CLayer2D* Clone() const override;
    // A layer that is not blended normally renders its own projection here.
    void Prepare(CComposedTexture* texture, CComposedTextureRender* renderer) override;
    // Blends the work target it last projected into.
    void Render(CComposedTexture* texture, CComposedTextureRender* renderer) override;
    bool LoadFromXml(const CXR_XmlElement* element, const char* baseFolder, TextureLoader* loader) override;

    void SetMask(ZUN::ITexture* mask);
    ZUN::ITexture* GetMask() const { return m_pMask; }

    // Rows 1 to 3 (first three components): the box's half-axes x, y, z; row 4 its centre.
    ZUN::GMatrix m_projector = ZUN::GMatrix::IDENTITY;
    // The colour work target of the last projection (not owned).
    ZUN::ITexture* m_pWorkTarget = nullptr;
    // Repeat the picture along the box's x or y axis.
    bool m_bTileU = false;
    bool m_bTileV = false;

private:
    ZUN::ITexture* m_pMask = nullptr;
};
