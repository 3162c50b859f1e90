// How open the scene leaves the lens flare's sun, measured on the GPU into a target two pixels
// wide and read back a frame later, so that the flare fades from what the picture really hides
// without the frame waiting on the GPU.
#pragma once
#include <cstdint>

#include "platform/render/LensFlare.h"

namespace ZUN {

class GlFlareOcclusion {
public:
    // Binds the measure's target and viewport (made at the first call, in the current
    // context); the caller then draws the measure over it. False when it cannot be made.
    bool Begin();
    // Starts reading the measure just drawn for the flare recorded under `tag`.
    void End(uint32_t tag);
    // The measure End started last, once (false: none waiting). Read a frame later, its copy is
    // long done and mapping it waits on nothing.
    bool Collect(SFlareOpenness& openness);

private:
    uint32_t m_texture = 0, m_framebuffer = 0, m_pixels = 0;
    bool m_bPending = false;
    uint32_t m_pendingTag = 0;
};

} // namespace ZUN
