// The section that draws the scene's bloom and colour look-up; after drawing it leaves the
// measured luminance weight in the world's skybox factor for the sky to follow.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/Bloom.h"

namespace RenderLib {

class BloomRenderSection : public TAfxSection<CXR_Bloom> {
public:
    static constexpr uint32_t kClassId = 0x6B3CA15Cu;

    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    void SyncPhase() override;
    void BindInputs() override;
    void OnLightChanged() override;

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;
};

} // namespace RenderLib
