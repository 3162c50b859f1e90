// Small pose helpers the race's vehicle code shares.
#pragma once
#include "platform/engine/Math.h"

namespace PoseMath {

// Row r of a matrix: rows 0 to 2 are a frame's side, up and forward axes, row 3 its position.
inline ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

} // namespace PoseMath
