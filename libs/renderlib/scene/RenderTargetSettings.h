// How the shared render targets are sized: the render size and multisampling the
// application chose, the shadow-map sizes, the full-resolution size of the 2D interface
// and the height-map coverage. The shadow and height-map sections read it as well.
#pragma once
#include <cstdint>

namespace RenderLib {

struct RenderTargetSettings {
    uint32_t width = 1024;
    // The application sets width x 9 / 16.
    uint32_t height = 576;
    // 1 doubles the render width, 2 or 3 double width and height (2x, 4x, 6x multisampling).
    uint32_t multisampleLevel = 0;
    uint8_t reserved0 = 1;
    uint32_t shadowMappingMode = 3;
    uint32_t shadowArgA = 2304;
    uint32_t shadowArgB = 768;
    uint32_t shadowArgC = 24;
    // Also the shadow section's blurring switch.
    uint8_t shadowWorkBuffer = 0;
    uint32_t shadowBlurMode = 0;
    uint32_t lowResShadowMappingMode = 1;
    uint32_t lowResShadowArgA = 512;
    uint32_t lowResShadowArgB = 512;
    uint32_t lowResShadowArgC = 24;
    uint8_t lowResShadowWorkBuffer = 1;
    uint32_t lowResShadowBlurMode = 7;
    uint32_t fullWidth = 1024;
    uint32_t fullHeight = 576;
    // World size of one height-map texel.
    float heightMapDivisor = 0.0f;
    // Half the world size the height map covers.
    float heightMapExtent = 0.0f;
    float heightMapFullDetailRadius = 0.0f;
};

} // namespace RenderLib
