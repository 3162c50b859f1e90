// The lens flare as the flare effect hands it to the device to lay over the picture
// (CRenderDevice::RecordFlare): the sun's place on the target and the sprites strung along the
// line from it through the target's centre.
#pragma once
#include <cstdint>

namespace ZUN {

class ITexture;

// One sprite of the flare: centred at (u, v) across and down the target (0 .. 1), `size` its
// radius in target heights, its texture's colours times `colour` (red, green, blue, alpha,
// 0 .. 1) added to the picture.
struct SFlareSprite {
    float u = 0.0f, v = 0.0f, size = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ITexture* texture = nullptr; // null: a soft round spot
};

// The sun at (sunU, sunV) on the target. The sprites show as much as the scene leaves the sun
// open: the depth the scene drew with (`depth`; null: nothing hides the sun) is read on a disc
// of `occluderSize` target heights round it, and only its pixels at the far plane (the sky) let
// the sun through.
struct SFlare {
    float sunU = 0.5f, sunV = 0.5f;
    float occluderSize = 0.03f;
    ITexture* depth = nullptr;
    uint32_t first = 0, count = 0; // the frame's sprites (RenderEvent::GetFlareSprite)
};

} // namespace ZUN
