// The render-state codes the immediate drawing, the text writer and the composed textures
// set, by the names of the device's table (platform/render/RenderStates.h).
#pragma once
#include <cstdint>

#include "platform/render/RenderStates.h"

namespace RenderStateCodes {

namespace RS = ZUN::RenderStates;

// State families of the device.
constexpr uint32_t kPixelTest = RS::kPixelTest;
constexpr uint32_t kBlend = RS::kBlend;
constexpr uint32_t kMisc = RS::kMisc;

// Pixel tests: the colour-write mask (bits red 1, green 2, blue 4, alpha 8), depth testing
// and the alpha test.
constexpr uint32_t kColourWrite = RS::kColourWrite;
constexpr uint32_t kWriteAll = 15;
constexpr uint32_t kWriteBlue = 4;
constexpr uint32_t kWriteAlpha = 8;
constexpr uint32_t kDepthTest = RS::kDepthTest;
constexpr uint32_t kAlphaTest = RS::kAlphaTest;

// Blending: on/off, then the source and destination factors. 4 and 5 blend by the
// source's alpha; a source factor of 8 multiplies the target by the source, 0 takes none.
constexpr uint32_t kBlendEnable = RS::kBlendEnable;
constexpr uint32_t kBlendSource = RS::kBlendSource;
constexpr uint32_t kBlendDestination = RS::kBlendDestination;
constexpr uint32_t kSourceAlpha = 4;
constexpr uint32_t kInverseSourceAlpha = 5;
constexpr uint32_t kMultiply = 8;
constexpr uint32_t kZero = 0;
// Alpha blended by factors of its own (on/off, source, destination); 1 takes the source whole.
constexpr uint32_t kBlendSeparateAlpha = RS::kBlendSeparateAlpha;
constexpr uint32_t kBlendAlphaSource = RS::kBlendAlphaSource;
constexpr uint32_t kBlendAlphaDestination = RS::kBlendAlphaDestination;
constexpr uint32_t kOne = 1;
// How source and target combine: 4 keeps the larger of the two.
constexpr uint32_t kBlendOperation = RS::kBlendOperation;
constexpr uint32_t kOperationLarger = 4;

// Miscellaneous: the texture of a quad and the cull mode (0: nothing culled).
constexpr uint32_t kQuadTexture = RS::kTexture;
constexpr uint32_t kCullMode = RS::kCullMode;

} // namespace RenderStateCodes
