// Curves and interpolations shared by the camera blends and the camera kinds: the easing
// curves of timed moves, and point paths that turn about an axis or on a sphere.
#pragma once
#include "libs/genericlib/Metadata.h"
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

// The curves by their names in camera files.
const ZUN::Metadata::XmlEnum& TimeFunctionNames();

// The curve of the given type at x, x clamped to [0, 1]; 0 for an unknown type.
float EvaluateTimeFunction(int type, float x);

// 2D: the direction turns evenly from a to b, the length changes linearly. Opposite
// vectors pass through the counter-clockwise quarter turn unless noHalfTurn keeps a.
ZUN::GVector2 PlanarInterpolate(float t, ZUN::GVector2 from, ZUN::GVector2 to, bool noHalfTurn);

// The turn about the (unit) axis interpolated in the plane across it, the height along it
// linearly.
ZUN::GVector3 RotateAboutAxisInterpolate(float t, const ZUN::GVector3& from, const ZUN::GVector3& to,
                                         const ZUN::GVector3& axis);

// Trails `current` from `last`: the square root of the lag shrinks by `amount` per call,
// and the value snaps to `current` rather than overshoot.
float SqrtLagFollow(float last, float current, float amount);

// a - b brought into [-pi, pi].
float WrapAngle(float a, float b);

// Chases `target` from `current` the short way round: the square root of the remaining
// angle falls by `step` per call, snapping to the target instead of overshooting. The
// result is not wrapped.
float ChaseAngle(float current, float target, float step);

// v turned about the x axis by a (radians).
ZUN::GVector3 RotateAboutX(const ZUN::GVector3& v, float a);

// The angle turning b onto a, in (-pi, pi].
float AngleBetween2D(ZUN::GVector2 a, ZUN::GVector2 b);

// The live offset from the target (its distance across the unit up axis and its height
// along it) carried to the heading of `turned`; the live offset itself when `turned` has
// no heading across the axis. The trailing smorzers tilt towards it, so that a lagged or
// limited turn keeps its heading and the live distance.
ZUN::GVector3 LiveAtHeading(const ZUN::GVector3& live, const ZUN::GVector3& turned, const ZUN::GVector3& up);

// The trailing smorzers' two steps on an offset from the target. Turn: from `last` towards
// the live offset's heading about the unit axis, the height along it kept. Tilt: from
// `turned` towards the live distance and height at the turned heading, about the side axis.
ZUN::GVector3 TurnTowards(float share, const ZUN::GVector3& last, const ZUN::GVector3& live, const ZUN::GVector3& axis);
ZUN::GVector3 TiltTowards(float share, const ZUN::GVector3& turned, const ZUN::GVector3& live, const ZUN::GVector3& up,
                          const ZUN::GVector3& side);

// The share of the remaining difference a trailing behaviour takes in a frame: factors of
// 1 or more take the live value at once, others 20 x step x factor, within [0, 1].
float TrailShare(float factor, float step);

// v turned counter-clockwise by angle (radians).
ZUN::GVector2 Rotate2D(ZUN::GVector2 v, float angle);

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

// The path shapes by their names in camera files.
const ZUN::Metadata::XmlEnum& InterpolationTypeNames();

// A point moved from a to b by t along a straight line, around the axis through centre
// (cylindrical) or on a sphere about centre; other types are straight.
ZUN::GVector3 InterpolatePoint(float t, int type, const ZUN::GVector3& a, const ZUN::GVector3& b,
                               const ZUN::GVector3& centre, const ZUN::GVector3& axis);

} // namespace cameralib
