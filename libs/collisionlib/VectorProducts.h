// The cross product as a value, for the frames' spin and torque and the spline follower's
// side axis; and the horizontal side of a direction, for spline samples and map edges.
#pragma once
#include <cmath>

#include "platform/engine/Math.h"

namespace CollisionLib {

// The engine's cross product worked out here, each component's two products and their
// difference as GVector3::Cross has them (the same bits), without its call: the frames add
// a torque for every force at a point, every wheel of every car each substep.
inline ZUN::GVector3 CrossProduct(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    return ZUN::GVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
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
