// The engine's render-state codes the immediate drawing, the text writer and the composed
// textures set: state families and the states of each that they use.
#pragma once
#include <cstdint>

namespace RenderStateCodes {

// State families of the device.
constexpr uint32_t kPixelTest = 1;
constexpr uint32_t kBlend = 3;
constexpr uint32_t kMisc = 4;

// Pixel tests: the colour-write mask (bits red 1, green 2, blue 4, alpha 8), depth testing
// and culling.
constexpr uint32_t kColourWrite = 0;
constexpr uint32_t kWriteAll = 15;
constexpr uint32_t kWriteBlue = 4;
constexpr uint32_t kWriteAlpha = 8;
constexpr uint32_t kDepthTest = 1;
constexpr uint32_t kCull = 0x14;

// Blending: on/off, then the source and destination factors. 4 and 5 blend by the
// source's alpha; a source factor of 8 multiplies the target by the source.
constexpr uint32_t kBlendEnable = 33;
constexpr uint32_t kBlendSource = 34;
constexpr uint32_t kBlendDestination = 35;
constexpr uint32_t kSourceAlpha = 4;
constexpr uint32_t kInverseSourceAlpha = 5;
constexpr uint32_t kMultiply = 8;

// Miscellaneous: the texture slot and the mip bias of a quad's sampler.
constexpr uint32_t kQuadTexture = 0x3E;
constexpr uint32_t kMipBias = 0x2B;

} // namespace RenderStateCodes
