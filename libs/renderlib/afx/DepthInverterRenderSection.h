// The section that prepares the inverted depth for the ambient occlusion; no world switch
// governs it, the ambient occlusion's configuration does.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/DepthInverter.h"

namespace RenderLib {

class DepthInverterRenderSection : public TAfxSection<CXR_DepthInverter> {
public:
    static constexpr uint32_t kClassId = 0xAA218E0Bu;

    uint32_t GetClassId() const override { return kClassId; }
    void SyncPhase() override;
    void BindInputs() override;

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;
};

} // namespace RenderLib
