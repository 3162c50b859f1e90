// A texture the program paints on the graphics card (the cars' liveries): a source texture
// as the base, then an ordered list of flat and projected layers blended over it. Made by
// class id through the engine's texture manager, loaded from an XML description, given the
// meshes the decals are projected onto, and repainted by Update at the texture-writing step.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/zunutils/Layer2D.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace ZUN {
class CMesh;
class CObject3d;
class CRenderDeviceStateContext;
class CRenderDeviceTargetContext;
class Material;
} // namespace ZUN
class CLayer3D;

class CComposedTexture : public ZUN::ITexture {
public:
    static constexpr uint32_t kClassId = 0x35D0BB07u;

    CComposedTexture();
    ~CComposedTexture() override;
    uint32_t GetClassId() const override { return kClassId; }

    // Makes CTextureManager::Create(kClassId) answer with a composed texture.
    static void RegisterClass();

    // Meshes and the objects whose world matrices place them (parallel lists), and the
    // source drawn as the base. Names the texture "Composed N" and forgets the target.
    void Initialize(const std::vector<ZUN::CObject3d*>& objects, const std::vector<ZUN::CMesh*>& meshes,
                    ZUN::ITexture* source);
    void SetTargetTexture(ZUN::ITexture* texture);
    // Repaints the target. False, with nothing drawn and the reason in `why` when given,
    // when there is no target or the renderer lacks its work targets, its projection
    // material or its blend effect.
    bool Update(CComposedTextureRender* renderer, std::string* why = nullptr);

    // Paints the livery into `target` on the processor as the GPU's update paints it, for a
    // target that keeps its pixels in 8-bit blue, green, red, alpha (what a device without a
    // drawing backend shows, and a picture handed to one): the source stretched over the
    // target (transparent black without one), then each layer in order. A flat layer's
    // picture is stretched, tinted by the layer's colour and blended by its mode ("Normal"
    // over, "Multiply" into). A projected layer is drawn into a square work picture of
    // `workSize` texels (the renderer's work targets; 0: the target's width) where the
    // meshes' triangles lie in texture space, each texel taking the decal's picture at the
    // point the box projects it to (repeated along tiled axes, nothing outside the box)
    // times the layer's colour, its coverage cut by the mask read at the texel; a run of
    // "Normal" projected layers shares one work picture, blended over by coverage, and the
    // work picture, spread across the meshes' seams (SpreadAcrossSeams), is stretched over the
    // target like a flat layer's. Every level of the
    // target gets the box average of the one above. Layers whose picture the device draws
    // into (render targets keep no pixels) are left out. False, with the reason in `why`
    // when given, when the target keeps no such pixels or a picture's pixels cannot be read.
    bool PaintPixels(ZUN::ITexture* target, std::string* why = nullptr, uint32_t workSize = 0) const;

    // The render target a "Multiply" layer draws its factor into, one per size, made on the
    // first paint that needs it and kept for the next (freed with the composed texture).
    // Null when the device cannot make one.
    ZUN::ITexture* GetMultiplyTarget(uint32_t width, uint32_t height);
    size_t GetMultiplyTargetCount() const { return m_multiplyTargets.size(); }

    // Reads the layers of a description file; a file that cannot be loaded adds none.
    // Layers that cannot be used (a picture or mask missing) are dropped. Always true.
    bool LoadDescription(const char* path, const char* baseFolder, CLayer2D::TextureLoader* loader);
    // The same from the description's root element; the layers added.
    size_t LoadLayers(const CXR_XmlElement* root, const char* baseFolder, CLayer2D::TextureLoader* loader);
    void AddLayerCopy(const CLayer2D* layer);
    // Destroys the layer when it is one of the list's.
    void RemoveLayer(CLayer2D* layer);
    size_t GetLayerCount() const { return m_layers.size(); }
    CLayer2D* GetLayer(size_t i) const { return i < m_layers.size() ? m_layers[i] : nullptr; }

    // Set before an update: the inverse of the world matrix of the object the livery is on.
    void SetReferenceTransform(const ZUN::GMatrix& m) { m_reference = m; }
    const ZUN::GMatrix& GetReferenceTransform() const { return m_reference; }

    ZUN::ITexture* GetSourceTexture() const { return m_pSource; }
    ZUN::ITexture* GetTargetTexture() const { return m_pTarget; }
    const ZUN::CObjectId& GetNameIdObject() const { return m_oName; }
    // Size and format are the target's (0 without one).
    uint32_t GetFormat() const { return m_pTarget ? m_pTarget->GetFormat() : 0; }
    uint32_t GetWidth() const { return m_pTarget ? m_pTarget->GetWidth() : 0; }
    uint32_t GetHeight() const { return m_pTarget ? m_pTarget->GetHeight() : 0; }

    // Used by the projected layers while an update runs.
    // Projects the layer into the bound colour work target with colour `colour`; with
    // `coverage` only its coverage (into alpha) when the renderer has no mask targets.
    void ProjectLayer(CLayer3D* layer, ZUN::GColor colour, bool coverage, CComposedTextureRender* renderer,
                      ZUN::CRenderDeviceStateContext& states);
    // The coverage pass of a projected layer (renderers without mask targets).
    void CoveragePass(CLayer3D* layer, CComposedTextureRender* renderer);
    // Spreads the projected picture across the texture's seams, ending in colour target 0.
    void ExpandSeams(CComposedTextureRender* renderer, ZUN::CRenderDeviceTargetContext& targets,
                     ZUN::CRenderDeviceStateContext& states);
    // Renders a layer's projection alone into the work targets (what Prepare of a layer
    // that is not blended normally does).
    void RenderProjection(CLayer3D* layer, CComposedTextureRender* renderer);

    // How far a work picture spreads across the seams, in its texels (one a pass).
    static constexpr int kSeamSpreadTexels = 2;
    // The processor's seam spreading of a work picture (size x size, red, green, blue, alpha)
    // whose texels the meshes lie on are those of `meshTexels` not 0: every texel neither on
    // the meshes nor holding coverage takes, pass by pass, the texel of its first neighbour
    // that holds either (left, right, above, below, then the corners), up to
    // kSeamSpreadTexels away; the texels on the meshes keep theirs.
    static void SpreadAcrossSeams(std::vector<uint8_t>& work, const std::vector<uint8_t>& meshTexels, uint32_t size);

private:
    // Draws a projected layer into `work` (size x size, red, green, blue, alpha) on the
    // processor: over what it holds by coverage with its colour premultiplied when `over`,
    // replacing it (colour as drawn) otherwise; every texel a mesh's triangle covers is marked
    // in `meshTexels` (size x size), inside the box or not.
    bool ProjectOnProcessor(const CLayer3D* layer, ZUN::GColor colour, bool over, uint32_t size,
                            std::vector<uint8_t>& work, std::vector<uint8_t>& meshTexels, std::string& why) const;
    void RenderLayers(ZUN::CRenderDeviceTargetContext& targets, ZUN::CRenderDeviceStateContext& states,
                      ZUN::ITexture* drawing, CComposedTextureRender* renderer);
    void DrawMeshes(ZUN::CRenderDeviceStateContext& states, ZUN::Material* material, const ZUN::GMatrix& projector,
                    ZUN::CRenderDevice* device);

    ZUN::CObjectId m_oName;
    ZUN::ITexture* m_pSource = nullptr;
    ZUN::ITexture* m_pTarget = nullptr;
    std::vector<CLayer2D*> m_layers;
    std::vector<ZUN::CMesh*> m_meshes;
    std::vector<ZUN::CObject3d*> m_objects;
    ZUN::GMatrix m_reference = ZUN::GMatrix::IDENTITY;
    std::vector<ZUN::ITexture*> m_multiplyTargets;
};
