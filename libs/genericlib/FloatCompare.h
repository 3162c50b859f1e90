// Comparisons of floats with the game's tolerance of a thousandth, the speed unit the
// driver reactions read, and a point turned by a matrix's rows.
#pragma once
#include <cmath>

#include "platform/engine/Math.h"

// Differences below this are read as equality.
constexpr float kFloatTolerance = 0.001f;

// a above b by at least the tolerance.
inline bool IsClearlyGreater(float a, float b) { return a > b && std::fabs(a - b) >= kFloatTolerance; }
// a above b, or within the tolerance of it.
inline bool IsGreaterOrNear(float a, float b) { return a > b || std::fabs(a - b) < kFloatTolerance; }

// |x| below the tolerance, compared in single precision; NaN is not near zero.
inline bool IsNearZero(float x) { return std::fabs(x) < kFloatTolerance; }

inline float ToKilometresPerHour(float metresPerSecond) { return metresPerSecond * 3.6f; }

// Each output component is one row of the matrix's upper 3x3 dotted with the point (the
// transposed rotation of a row-vector matrix: a world direction into the matrix's frame).
inline ZUN::GVector3 RotateByRows(const ZUN::GVector3& p, const ZUN::GMatrix& m)
{
    return ZUN::GVector3{m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z,
                         m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z,
                         m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z};
}
