// Direction-and-length interpolation of 3D vectors: cameras, blends and affectors turn
// a vector evenly on the sphere while its length changes linearly.
#pragma once
#include "platform/engine/Math.h"

namespace ZUNUtilities {

// Turns a towards b by t (0 gives a, 1 gives b), the length going linearly from |a| to |b|.
// Vectors shorter than 1e-7 and vectors pointing the same way are interpolated linearly;
// opposite vectors turn through a perpendicular half-way point unless noHalfTurn is set,
// which keeps a. Returns out.
ZUN::GVector3& SlerpVector3(ZUN::GVector3& out, float t, const ZUN::GVector3& a, const ZUN::GVector3& b,
                            bool noHalfTurn);

// A frame of three vectors (a point, a direction, an up vector) moved from a to b by t: the
// point linearly, the two directions turned on the sphere.
void InterpolateFrame(float t, const ZUN::GVector3 a[3], const ZUN::GVector3 b[3], ZUN::GVector3 out[3]);

} // namespace ZUNUtilities
