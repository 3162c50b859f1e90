// One heat source game code reports for a frame (an exhaust, a fire): where the air
// shimmers, how strongly, and the size of the shimmering quad.
#pragma once
#include "platform/engine/Math.h"

namespace RenderLib {

struct HeatDistortionSource {
    ZUN::GVector3 position{0.0f, 0.0f, 0.0f};
    float strength = 0.0f;
    ZUN::GVector2 scale{0.0f, 0.0f};
};

} // namespace RenderLib
