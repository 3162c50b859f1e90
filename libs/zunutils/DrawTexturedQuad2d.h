// Draws a texture into a rectangle of the bound render target without any scene set-up:
// screen captures, blits to the viewport, text glyphs and composed textures.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace ZUN {
class CRenderDevice;
class CRenderDeviceStateContext;
class ITexture;
} // namespace ZUN

// x0, y0, x1, y1 lie in 0..1 of the bound target (y down); s0, t0, s1, t1 are the texture
// coordinates of the top-left and bottom-right corners. With `viewportRelative` the texture
// coordinates are read inside the share of render target 0 the device viewport covers. The
// texture may be null (an untextured quad of the colour) but never one of the bound targets.
// The three transforms are identity while drawing and put back after; without a context a
// local one is opened and closed. 1 when drawn.
int DrawTexturedQuad2d(ZUN::CRenderDevice* device, ZUN::ITexture* texture, float x0, float y0, float x1, float y1,
                       float s0, float t0, float s1, float t1, ZUN::GColor colour, uint32_t minFilter,
                       uint32_t magFilter, uint32_t mipFilter, uint32_t addressU, uint32_t addressV,
                       bool viewportRelative, ZUN::CRenderDeviceStateContext* context);
