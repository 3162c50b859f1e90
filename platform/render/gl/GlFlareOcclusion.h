// How open the scene leaves the lens flare's sun, measured on the GPU into a target two pixels
// wide and read back a frame later, so that the flare fades from what the picture really hides
// without the frame waiting on the GPU.
#pragma once
#include <cstdint>

#include "platform/render/LensFlare.h"
#include "platform/render/gl/GlPixelReadBack.h"

namespace ZUN {

class GlFlareOcclusion {
public:
    // Binds the measure's target and viewport (made at the first call, in the current
    // context); the caller then draws the measure over it. False when it cannot be made.
    bool Begin() { return m_row.Begin(); }
    // Starts reading the measure just drawn for the flare recorded under `tag`.
    void End(uint32_t tag);
    // The measure End started last, once (false: none waiting).
    bool Collect(SFlareOpenness& openness);

private:
    GlPixelReadBack m_row{2};
    uint32_t m_pendingTag = 0;
};

} // namespace ZUN
