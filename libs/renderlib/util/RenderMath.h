// Vector, quaternion and colour helpers that the renderer, the cameras and the HUD share.
// Results are relied on bit for bit (thresholds, operand order), so the arithmetic is
// stated: operands widen to double and each component rounds to float once.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

ZUN::GVector3& ScaleVector3(ZUN::GVector3& out, float factor, const ZUN::GVector3& v);
ZUN::GVector2& ScaleVector2ByFactor(ZUN::GVector2& out, float factor, const ZUN::GVector2& v);
// |a - b|, rounded to float, strictly below 0.001f.
bool NearlyEqual(float a, float b);
float FloorFloat(float x);
void QuaternionFromMatrix(ZUN::GQuaternion& out, const ZUN::GMatrix& m);
// (red, green, blue, alpha) / 255.
ZUN::GVector4& ColorToVector4(ZUN::GColor colour, ZUN::GVector4& out);
// Per channel a + (b - a) x weight in 16.16 fixed point, truncating towards zero.
ZUN::GColor& LerpColor(ZUN::GColor& out, const float& weight, ZUN::GColor a, ZUN::GColor b);
// Squared distance from p to the nearest point of triangle (a, b, c); `weights` receives that
// point's barycentric weights for a, b and c (they sum to 1).
float ClosestPointOnTriangle(const ZUN::GVector3& a, const ZUN::GVector3& b, const ZUN::GVector3& c,
                             const ZUN::GVector3& p, ZUN::GVector3* weights);
