// The section that draws the scene's effect mixer.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/AfxMixer.h"

namespace RenderLib {

class AfxMixerRenderSection : public TAfxSection<CXR_AfxMixer> {
public:
    static constexpr uint32_t kClassId = 0x26D07A82u;

    uint32_t GetClassId() const override { return kClassId; }
    // Drawn while the settings allow it and the effect is on.
    void SyncPhase() override;
    void BindInputs() override;
    void OnLightChanged() override;
    // While it composites the depth of field: that blur reads the picture of the scene's depth.
    bool ReadsDepthPicture() const override;

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;
};

} // namespace RenderLib
