// Prepares an inverted depth texture that the ambient occlusion (and the reflections) read;
// it follows the ambient occlusion's switch.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_DepthInverter : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0x1E3DDF92u;

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    // Renders with the extra argument 1, unlike the other effects.
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }

private:
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    bool m_bActive = true;
};

} // namespace RenderLib
