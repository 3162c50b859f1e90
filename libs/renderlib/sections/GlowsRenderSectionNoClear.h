// Glows drawn over what the target holds already.
#pragma once
#include "libs/renderlib/sections/GlowsRenderSection.h"

namespace RenderLib {

class GlowsRenderSectionNoClear : public GlowsRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionGlowsNoClear;

    GlowsRenderSectionNoClear() : GlowsRenderSection(false) {}
    uint32_t GetClassId() const override { return kClassId; }
};

} // namespace RenderLib
