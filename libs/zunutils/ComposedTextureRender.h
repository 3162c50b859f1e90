// The rendering resources every composed texture of one construction shares: two pairs
// of work render targets (colour, and coverage masks where the expand effect wants them),
// the projection material and the expand and blend effects.
#pragma once
#include <cstdint>

namespace ZUN {
class CRenderDevice;
class ITexture;
class Material;
} // namespace ZUN

class CComposedTextureRender {
public:
    // The projection material's class and pipeline.
    static constexpr uint32_t kProjectionMaterialClass = 0x6B56496Eu;
    // The engine's semantic of a material's main texture (the projected picture).
    static constexpr uint32_t kMainTextureSemantic = 0x264084FEu;

    CComposedTextureRender() = default;
    CComposedTextureRender(const CComposedTextureRender&) = delete;
    CComposedTextureRender& operator=(const CComposedTextureRender&) = delete;
    virtual ~CComposedTextureRender() { Release(); }

    // Loads "CTProjectUV.fx", "CTExpand.fx" and "CTBlend.fx" from the folder; what does not
    // load stays missing. Once only: marked initialised whatever loaded.
    bool Init(ZUN::CRenderDevice* device, const char* shaderFolder);
    // Init, then the work targets: square, `size` texels, of the texture class given. True
    // when the material, both effects and every target exist; otherwise everything is
    // released and the answer is false.
    bool InitWithTargets(ZUN::CRenderDevice* device, const char* shaderFolder, uint32_t textureClassId, uint32_t size);
    void Release();

    bool IsInitialized() const { return m_bInitialized; }
    ZUN::ITexture* GetColorTarget(int i) const { return m_pColor[i & 1]; }
    // The colour work targets are the renderer's two auxiliary textures: a batch of car
    // textures may hand in render textures of its own (index 0 or 1; a reference is kept,
    // the replaced texture's dropped; other indexes change nothing).
    void SetAuxiliaryTexture(int index, ZUN::ITexture* texture);
    ZUN::ITexture* GetAuxiliaryTexture(int index) const { return index == 0 || index == 1 ? m_pColor[index] : nullptr; }
    ZUN::ITexture* GetMaskTarget(int i) const { return m_pMask[i & 1]; }
    ZUN::Material* GetProjectionMaterial() const { return m_pProjection; }
    // The two effects, with their named parameters and resources (a material of the
    // effect's own stands for each).
    ZUN::Material* GetExpandEffect() const { return m_pExpand; }
    ZUN::Material* GetBlendEffect() const { return m_pBlend; }
    ZUN::CRenderDevice* GetDevice() const { return m_pDevice; }

private:
    bool m_bInitialized = false;
    ZUN::ITexture* m_pColor[2] = {nullptr, nullptr};
    ZUN::ITexture* m_pMask[2] = {nullptr, nullptr};
    ZUN::Material* m_pProjection = nullptr;
    ZUN::Material* m_pExpand = nullptr;
    ZUN::Material* m_pBlend = nullptr;
    ZUN::CRenderDevice* m_pDevice = nullptr;
};
