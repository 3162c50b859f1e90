// Curves and interpolations shared by the camera blends and the camera kinds: the easing
// curves of timed moves, and point paths that turn about an axis or on a sphere.
#pragma once
#include "platform/engine/Math.h"

namespace cameralib {

// Easing curves of the camera library, by their numbers in camera data.
enum ETimeFunction {
    eFunctionLinear = 0,
    eFunctionSShapedPolynomial = 1,
    eFunctionExponential = 2,
    eFunctionPseudoExponential = 3,
    eFunctionSShapedPolynomial_1 = 4,
    eFunctionSShapedPolynomial_2 = 5,
    eFunctionSShapedPolynomial_3 = 6,
    eFunctionSShapedPolynomial_4 = 7,
};

// The curve of the given type at x, x clamped to [0, 1]; 0 for an unknown type.
float EvaluateTimeFunction(int type, float x);

// 2D: the direction turns evenly from a to b, the length changes linearly. Opposite
// vectors pass through the counter-clockwise quarter turn unless noHalfTurn keeps a.
ZUN::GVector2 PlanarInterpolate(float t, ZUN::GVector2 from, ZUN::GVector2 to, bool noHalfTurn);

// The turn about the (unit) axis interpolated in the plane across it, the height along it
// linearly.
ZUN::GVector3 RotateAboutAxisInterpolate(float t, const ZUN::GVector3& from, const ZUN::GVector3& to,
                                         const ZUN::GVector3& axis);

} // namespace cameralib

namespace filters {

// Path shapes of a moving point.
enum EInterpolationType {
    eLinearInterpolation = 1,
    eCylindricalInterpolation = 2,
    eSphericalInterpolation = 3,
};

} // namespace filters

namespace cameralib {

// A point moved from a to b by t along a straight line, around the axis through centre
// (cylindrical) or on a sphere about centre; other types are straight.
ZUN::GVector3 InterpolatePoint(float t, int type, const ZUN::GVector3& a, const ZUN::GVector3& b,
                               const ZUN::GVector3& centre, const ZUN::GVector3& axis);

} // namespace cameralib
