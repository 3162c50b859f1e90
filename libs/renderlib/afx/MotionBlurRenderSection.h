// The section that draws the scene's motion blur.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/MotionBlur.h"

namespace RenderLib {

class MotionBlurRenderSection : public TAfxSection<CXR_MotionBlur> {
public:
    static constexpr uint32_t kClassId = 0xA9F8BBCCu;

    uint32_t GetClassId() const override { return kClassId; }
    // Drawn while the settings allow it and the effect is on.
    void SyncPhase() override;
    void BindInputs() override;
};

} // namespace RenderLib
