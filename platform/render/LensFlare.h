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

// The flare's radial glow: a soft disc round the sun of `radius` target heights, its colour
// running from `colourStart` at the sun to `colourEnd` at its rim, added `intensity` strong
// (0: no glow).
struct SFlareGlow {
    float radius = 0.0f;
    float intensity = 0.0f;
    float colourStart[3] = {1.0f, 0.9f, 0.2f};
    float colourEnd[3] = {1.0f, 0.4f, 0.1f};
};

// The sun at (sunU, sunV) on the target. The sprites show `open` strong (0 .. 1: the share of
// the sun the scene left open, faded over time by the flare effect). When `depth` is given (the
// depth the scene drew with) the backend measures how open the sun is there for the next
// frames: the share of taps at the far plane (the sky) on a disc of `occluderSize` target
// heights round it for the sprites, of `glowOccluderSize` for the radial glow, reported back
// under `tag` (CRenderDevice::ReportFlareOpenness).
struct SFlare {
    float sunU = 0.5f, sunV = 0.5f;
    float occluderSize = 0.03f;
    float glowOccluderSize = 0.05f;
    float open = 1.0f;
    ITexture* depth = nullptr;
    uint32_t tag = 0;
    SFlareGlow glow;
    uint32_t first = 0, count = 0; // the frame's sprites (RenderEvent::GetFlareSprite)
    // With `glowTarget` the radial glow alone is drawn into that picture, cleared first, for the
    // effect mixer to add to its copy (SColourGrade::radialGlow): round over a picture of
    // `glowAspect` (width over height) stretched over the target, `glow.intensity` strong
    // (0: the target left black). Nothing is laid over the bound target, nothing measured.
    ITexture* glowTarget = nullptr;
    float glowAspect = 1.0f;
};

// How open a backend found the sun of the flare recorded under `tag`: the share of its taps
// at the far plane for the sprites' disc and for the glow's (0 .. 1).
struct SFlareOpenness {
    uint32_t tag = 0;
    float sprites = 1.0f;
    float glow = 1.0f;
};

} // namespace ZUN
