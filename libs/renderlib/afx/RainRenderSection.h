// The section that draws the scene's rain; its streak and noise textures are looked up at
// its first render.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/Rain.h"

namespace RenderLib {

class RainRenderSection : public TAfxSection<CXR_Rain> {
public:
    static constexpr uint32_t kClassId = 0xA9F8BBCDu;

    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    void SyncPhase() override;
    void BindInputs() override;

private:
    bool m_bTexturesLoaded = false;
};

} // namespace RenderLib
