// A world setting that gives the selected materials an ambient colour and the red, green and
// blue of a diffuse colour (each material keeps its own diffuse alpha).
#pragma once
#include "libs/renderlib/settings/MaterialWorldSetting.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class AmbientDiffuseSettings : public MaterialWorldSetting {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("AmbientDiffuseSettings");
    uint64_t GetClassId() const override { return kClassId; }
    void Apply() override;

    // (0.2, 0.2, 0.2, 1) and (0.1, 0.05, 0.02, 1) in bytes.
    ZUN::GColor m_ambient{51, 51, 51, 255};
    ZUN::GColor m_diffuse{5, 12, 25, 255};
    ZUN_METADATA_DECLARE(AmbientDiffuseSettings);
};

} // namespace RenderLib
