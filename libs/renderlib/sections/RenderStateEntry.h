// One render state a section asks for: its family, the state and the value. Entries of an
// unknown family stay in the list and are never applied.
#pragma once
#include <cstdint>

namespace RenderLib {

enum eRenderStateKind : uint32_t {
    kRenderStatePixelTest = 1,
    kRenderStateFog = 2,
    kRenderStateBlend = 3,
    kRenderStateMisc = 4,
};

// The misc state that says whether depth is written (value 0: not written).
constexpr uint32_t kRenderStateZWriteEnable = 2;
// Misc states of the mesh drawer: the cull mode a self-drawn object starts from (0: the
// object's own) and whether faces are culled inverted (mirrored geometry).
constexpr uint32_t kRenderStateCullMode = 43;
constexpr uint32_t kRenderStateInvertedCull = 66;
// Blend states: blending on, source and destination factors, the constant blend colour;
// factor values for the constant colour and its inverse.
constexpr uint32_t kRenderStateBlendEnable = 33;
constexpr uint32_t kRenderStateSourceBlend = 34;
constexpr uint32_t kRenderStateDestinationBlend = 35;
constexpr uint32_t kRenderStateBlendColour = 41;
constexpr uint32_t kBlendFactorColour = 13;
constexpr uint32_t kBlendFactorInverseColour = 14;

struct RenderStateEntry {
    uint32_t kind = 0;
    uint32_t state = 0;
    uint32_t value = 0;
};

} // namespace RenderLib
