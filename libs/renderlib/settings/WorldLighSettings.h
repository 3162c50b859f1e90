// A world setting that writes ambient and horizon colours into the selected materials.
#pragma once
#include "libs/renderlib/settings/MaterialWorldSetting.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class WorldLighSettings : public MaterialWorldSetting {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("WorldLighSettings");
    uint64_t GetClassId() const override { return kClassId; }
    void Apply() override;

    ZUN::GColor m_ambient{51, 51, 51, 255};
    ZUN::GColor m_horizonColor{5, 12, 25, 255};
    ZUN_METADATA_DECLARE(WorldLighSettings);
};

} // namespace RenderLib
