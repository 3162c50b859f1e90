// The section that stretches the picture to its target; its effect is made at the first
// render that has both an input and a target.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/Upscaler.h"

namespace RenderLib {

class UpscalerRenderSection : public IAfterEffectRenderSection {
public:
    static constexpr uint32_t kClassId = 0x423CE660u;

    ~UpscalerRenderSection() override;
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;
    void BindInputs() override {}
    CXR_AbstractAfx* GetAfx() const override { return m_pAfx; }
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }

private:
    CXR_Upscaler* m_pAfx = nullptr;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
};

} // namespace RenderLib
