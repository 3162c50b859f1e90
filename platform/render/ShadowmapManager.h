// Shadow-map targets: a colour map and its depth-stencil buffer made together from the
// shadow settings' three size arguments.
#pragma once
#include <cstdint>

#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;

class CShadowmapManager {
public:
    // The colour map is argA x argB (the cascades side by side); argC is the depth
    // precision in bits, 24 or more giving a depth-stencil format. `withColor` false makes
    // the depth buffer alone. Each output gets a new reference; on failure both stay null
    // and the answer is false.
    static bool CreateShadowmaps(CRenderDevice* device, bool withColor, uint32_t argA, uint32_t argB, uint32_t argC,
                                 ITexture** colour, ITexture** depth);
    // Shadow maps made so far (tests).
    static uint32_t GetCreatedCount();
};

} // namespace ZUN
