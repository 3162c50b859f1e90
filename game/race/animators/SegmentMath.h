// Small vector sums and the closest points of two segments, shared by the animators that
// push points out of a car's way (the body's skeleton, the cloth between poles).
#pragma once
#include "platform/engine/Math.h"

namespace PhysicsAnimators {

inline ZUN::GVector3 Sub(const ZUN::GVector3& a, const ZUN::GVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline ZUN::GVector3 AddScaled(const ZUN::GVector3& a, const ZUN::GVector3& d, float s)
{
    return {a.x + d.x * s, a.y + d.y * s, a.z + d.z * s};
}
float Length(const ZUN::GVector3& v);

// Closest points between segment p0-p1 (parameter s) and q0-q1 (parameter t), both
// clamped to [0, 1]. Parallel segments take s = 0.5.
void ClosestPoints(const ZUN::GVector3& p0, const ZUN::GVector3& p1, const ZUN::GVector3& q0, const ZUN::GVector3& q1,
                   float& s, float& t);

} // namespace PhysicsAnimators
