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
struct SLensDrops {
    int kind = 1; // 1 water, 2 mud
    float fade = 1.0f;
    uint32_t first = 0, count = 0; // the frame's drops (RenderEvent::GetLensDrops)
};

} // namespace ZUN
