// The cross product as a value, for the frames' spin and torque and the spline follower's
// side axis; and the horizontal side of a direction, for spline samples and map edges.
#pragma once
#include <cmath>

#include "platform/engine/Math.h"

namespace CollisionLib {

inline ZUN::GVector3 CrossProduct(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    ZUN::GVector3 out;
    a.Cross(out, b);
    return out;
}

// The horizontal unit vector a quarter turn from the direction (dx, dz): (dz, 0, -dx) over
// its length. Across the road from a spline's heading; into the triangle from an edge of a
// map triangle. Zero for a direction without length.
inline ZUN::GVector3 HorizontalSide(float dx, float dz)
{
    const float length = std::sqrt(dx * dx + dz * dz);
    return length > 0.0f ? ZUN::GVector3{dz / length, 0.0f, -dx / length} : ZUN::GVector3{};
}

} // namespace CollisionLib
