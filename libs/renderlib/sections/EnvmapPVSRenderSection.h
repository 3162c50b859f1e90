// The visibility-set scenery drawn into the environment map: no culling of its own (the
// environment scene hands it the flags of each face) and no instancing preparation; the
// only section that takes objects cast into the environment map alone.
#pragma once
#include "libs/renderlib/sections/PVSRenderSection.h"

namespace RenderLib {

class EnvmapPVSRenderSection : public PVSRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionEnvmapPVS;

    EnvmapPVSRenderSection();
    uint32_t GetClassId() const override { return kClassId; }
};

} // namespace RenderLib
