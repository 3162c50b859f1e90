// One render state a section asks for: its family, the state and the value. Entries of an
// unknown family stay in the list and are never applied.
#pragma once
#include <cstdint>

#include "platform/render/RenderStates.h"

namespace RenderLib {

namespace RS = ZUN::RenderStates;

enum eRenderStateKind : uint32_t {
    kRenderStatePixelTest = RS::kPixelTest,
    kRenderStateFog = RS::kFog,
    kRenderStateBlend = RS::kBlend,
    kRenderStateMisc = RS::kMisc,
};

// The misc state that says whether a section writes depth (value 0: not written).
constexpr uint32_t kRenderStateZWriteEnable = RS::kSceneDepthWrite;
// Misc states of the mesh drawer: the cull mode a self-drawn object starts from (0:
// nothing culled) and whether faces are culled inverted (mirrored geometry).
constexpr uint32_t kRenderStateCullMode = RS::kCullMode;
constexpr uint32_t kRenderStateInvertedCull = RS::kInvertedCull;
// Blend states: blending on, source and destination factors, the constant blend colour;
// factor values for the constant colour and its inverse.
constexpr uint32_t kRenderStateBlendEnable = RS::kBlendEnable;
constexpr uint32_t kRenderStateSourceBlend = RS::kBlendSource;
constexpr uint32_t kRenderStateDestinationBlend = RS::kBlendDestination;
constexpr uint32_t kRenderStateBlendColour = RS::kBlendColour;
constexpr uint32_t kBlendFactorColour = 13;
constexpr uint32_t kBlendFactorInverseColour = 14;

struct RenderStateEntry {
    uint32_t kind = 0;
    uint32_t state = 0;
    uint32_t value = 0;
};

} // namespace RenderLib
