// Draws a texture as one quad over a rectangle of the bound target, the way the scenes
// copy their final picture and the 2D passes lay textures on screen.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace RenderLib {

struct ViewportRect {
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
};

// `destination` is in 0..1 of the bound target, `source` in 0..1 of the texture (of the
// viewport's share of the bound colour target when `viewportRelative`). Transforms are
// identity while drawing and restored after. Without a caller's context the draw opens its
// own. A null texture draws an untextured quad of the colour. 1 on success.
int DrawTextureToViewport(ZUN::CRenderDevice* device, ZUN::ITexture* texture, const ViewportRect& destination,
                          const ViewportRect& source, ZUN::GColor colour, const uint32_t filters[3],
                          const uint32_t addressModes[2], bool viewportRelative,
                          ZUN::CRenderDeviceStateContext* context);

} // namespace RenderLib
