// The drops on the camera's lens as the lens-drop effect hands them to the device to lay
// over the picture (CRenderDevice::RecordLensDrops).
#pragma once
#include <cstdint>

namespace ZUN {

// Drops of water or mud on the lens: each a round drop at (u, v) across and
// down the target (0 .. 1), `size` its radius in target heights, `alpha` how much it shows.
// Water drops catch the sky's light at their top and darken at their foot; mud drops are
// brown and opaque by their alpha. `fade` dims them all.
struct SLensDrop {
    float u = 0.0f, v = 0.0f, size = 0.0f, alpha = 0.0f;
};
// A wiper blade's sweep since the last frame: the four corners of the area between the
// blade where it lay and where it lies now, in the lens's clip space (x right, y up, both
// -1 .. 1). No drop of the pass shows inside it: the blade has wiped it clear.
struct SLensWiperQuad {
    float x[4] = {}, y[4] = {};
};
// A corner of a glass the drops lie on instead of the lens (a windscreen seen from inside):
// its place in the view's clip space (x, y, z, w: as the projection leaves it) and where it
// lies in the drops' lens space (u across, v down, 0 .. 1, as a drop's u and v).
struct SLensDropCorner {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    float u = 0.0f, v = 0.0f;
};
struct SLensDrops {
    static constexpr uint32_t kMaxWipers = 2;
    // The most glass corners a set keeps (a list of whole triangles).
    static constexpr uint32_t kMaxCorners = 3 * 1024;
    int kind = 1; // 1 water, 2 mud
    float fade = 1.0f;
    // How far a water drop bends the picture behind it, as a lens of water does (0: not at
    // all, the picture behind shows straight through; up to 1). Mud does not bend it.
    float refraction = 0.0f;
    uint32_t first = 0, count = 0; // the frame's drops (RenderEvent::GetLensDrops)
    uint32_t wiperCount = 0;
    SLensWiperQuad wipers[kMaxWipers];
    // The glass's triangles, three corners each (RenderEvent::GetLensDropCorner); none: the
    // drops lie over the whole target, as on the lens.
    uint32_t firstCorner = 0, cornerCount = 0;
};

} // namespace ZUN
