// A UI draw's placement worked into its vertices on the CPU, so that draws placed apart join
// one draw call with the identity for their matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace ZUN::gl_detail {

// `vertices` (`stride` bytes each, the position's two or three floats at `positionOffset`)
// with their positions taken through `matrix` (row vectors: position x matrix) where every
// corner comes out exactly: each product of a coordinate and the matrix and each sum of any
// of them is a float, and the fourth coordinate 1 (with two floats the third 0). The GPU then
// draws the same pixels from these positions and the identity, in whatever order it adds the
// products, as from the positions given and the matrix. False, `vertices` unchanged, where
// any corner does not.
bool BakeUiPlacement(std::vector<uint8_t>& vertices, uint32_t stride, uint32_t positionOffset, uint32_t positionFloats,
                     const GMatrix& matrix);

} // namespace ZUN::gl_detail
