// The section that draws the scene's depth of field.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/DepthOfField.h"

namespace RenderLib {

class DofRenderSection : public TAfxSection<CXR_DepthOfField> {
public:
    static constexpr uint32_t kClassId = 0xAA218E0Au;

    uint32_t GetClassId() const override { return kClassId; }
    // Drawn while the settings allow it and the effect is on.
    void SyncPhase() override;
    void BindInputs() override;
    // While its effect is on: its blur reads the picture of the scene's depth.
    bool ReadsDepthPicture() const override;

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;
};

} // namespace RenderLib
