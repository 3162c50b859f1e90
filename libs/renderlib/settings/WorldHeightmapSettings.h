// A world setting for height-map terrain: ambient and horizon colours, occlusion, normal
// strength and the colour under the ground written into the selected materials.
#pragma once
#include "libs/renderlib/settings/MaterialWorldSetting.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class WorldHeightmapSettings : public MaterialWorldSetting {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("WorldHeightmapSettings");
    uint64_t GetClassId() const override { return kClassId; }
    void Apply() override;

    ZUN::GColor m_ambient{51, 51, 51, 255};
    ZUN::GColor m_horizonColor{5, 12, 25, 255};
    float m_fOcclusionMin = 0.2f;
    float m_fOcclusionFallOff = 5.0f;
    float m_fNormalStrength = 4.0f;
    float m_fDisplaceDiffuseFalloff = 5.0f;
    ZUN::GVector4 m_diffuseColorUnderground{0.1f, 0.05f, 0.02f, 1.0f};
    ZUN_METADATA_DECLARE(WorldHeightmapSettings);
};

} // namespace RenderLib
