// Stretches a lower-resolution picture to the size of its target; a picture already at
// that size is left alone.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_Upscaler : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0x3EBD5587u;

    // Keeps both textures and makes the effect from one to the other.
    void Create(ZUN::ITexture* input, ZUN::ITexture* output);
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    bool IsActive() const { return m_bActive; }

private:
    bool m_bActive = true;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    ZUN::ITexture* m_pInput = nullptr;
    ZUN::ITexture* m_pOutput = nullptr;
};

} // namespace RenderLib
