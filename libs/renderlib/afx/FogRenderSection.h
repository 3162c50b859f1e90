// The section that draws the scene's haze.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/Fog.h"

namespace RenderLib {

// Fits CXR_Fog into the render sections: the overrides add its input textures, its initialisation
// and the switch that decides whether it is drawn.
class FogRenderSection : public TAfxSection<CXR_Fog> {
public:
    static constexpr uint32_t kClassId = 0xD243ED08u;

    uint32_t GetClassId() const override { return kClassId; }
    void SyncPhase() override;
    void BindInputs() override;

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;
};

} // namespace RenderLib
