// The cross product as a value, for the frames' spin and torque and the spline follower's
// side axis.
#pragma once
#include "platform/engine/Math.h"

namespace CollisionLib {

inline ZUN::GVector3 CrossProduct(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    ZUN::GVector3 out;
    a.Cross(out, b);
    return out;
}

} // namespace CollisionLib
