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

struct RenderStateEntry {
    uint32_t kind = 0;
    uint32_t state = 0;
    uint32_t value = 0;
};

} // namespace RenderLib
