/*
 * Supplies the easing curves, angle arithmetic and vector blends for camera motion. The vector
 * blends build on each other: RotateAboutAxisInterpolate splits a vector into a part along an axis
 * and a part in the plane across it, and PlanarInterpolate turns the latter. TurnTowards,
 * TiltTowards and the cylindrical case of InterpolatePoint all go through that pair. The functions
 * keep no state between calls, apart from two name tables built once.
 */
#include "libs/cameralib/core/CameraMaths.h"

#include <cmath>

#include "libs/zunutils/SlerpVector3.h"

namespace cameralib {

namespace {

float SShape(float y)
{
    float k = 1.0f - y * y;
    return 1.0f - k * k;
}

// Mean of the first n repeated applications of the S curve.
float MeanOfSShapes(float x, int n)
{
    // For x = 0.5 and n = 2 the curve yields 0.4375 and then about 0.346, so the mean is about
    // 0.392. n must be at least 1 because it is the divisor.
    float sum = 0.0f, y = x;
    for (int i = 0; i < n; ++i) {
        y = SShape(y);
        sum += y;
    }
    return sum / static_cast<float>(n);
}

} // namespace

float EvaluateTimeFunction(int type, float x)
{
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    switch (type) {
    case eFunctionLinear:
        return x;
    case eFunctionSShapedPolynomial:
        return SShape(x);
    case eFunctionExponential:
        // Ends at about 0.993 for x = 1, not at 1 like the other curves.
        return 1.0f - std::exp(-5.0f * x);
    case eFunctionPseudoExponential:
        // Equals 1 - (1 - x)³, a fast start that levels out: 0.5 gives 0.875.
        return x * (x * x - 3.0f * x + 3.0f);
    case eFunctionSShapedPolynomial_1:
        return MeanOfSShapes(x, 2);
    case eFunctionSShapedPolynomial_2:
        return MeanOfSShapes(x, 3);
    case eFunctionSShapedPolynomial_3:
        return MeanOfSShapes(x, 4);
    case eFunctionSShapedPolynomial_4:
        return MeanOfSShapes(x, 5);
    default:
        return 0.0f;
    }
}

ZUN::GVector2 PlanarInterpolate(float t, ZUN::GVector2 a, ZUN::GVector2 b, bool noHalfTurn)
{
    float ra = a.Length(), rb = b.Length();
    if (ra < 1e-7f || rb < 1e-7f) return a + (b - a) * t;
    ZUN::GVector2 ua = a * (1.0f / ra), ub = b * (1.0f / rb);
    float c = ua.Dot(ub);
    // Rounding can push the dot product of two unit vectors just past 1, where acos has no result.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float theta = std::acos(c);
    float s = std::sin(theta);
    if (s >= 0.001f) {
        ZUN::GVector2 d = ua * (std::sin((1.0f - t) * theta) / s) + ub * (std::sin(t * theta) / s);
        return d * ((ra + (rb - ra) * t) / d.Length());
    }
    if (a.Dot(b) > 0.0f) return a + (b - a) * t;
    if (noHalfTurn) return a;
    // Opposite vectors have no unique way round, so the turn goes through a midpoint a quarter
    // turn from a, at the mean length. From (1, 0) to (-3, 0) that is (0, 2), and t = 0.25 lies
    // halfway to it, at 45 degrees and length 1.5. The flag passed on keeps the two halves from
    // splitting again.
    ZUN::GVector2 m{(b.y - a.y) * 0.5f, (a.x - b.x) * 0.5f};
    m = m * ((ra + rb) * 0.5f / m.Length());
    if (t < 0.5f) return PlanarInterpolate(2.0f * t, a, m, true);
    return PlanarInterpolate(2.0f * t - 1.0f, m, b, true);
}

float SqrtLagFollow(float last, float current, float amount)
{
    const float d = last - current;
    // The square root of the gap shrinks by amount per call, so the follower reaches its goal in
    // finite steps: with a goal of 0 and amount 1, 9 becomes 4, then 1, then 0.
    const float s = std::sqrt(std::fabs(d)) - amount;
    if (!(s > 0.0f)) return current;
    return d > 0.0f ? current + s * s : current - s * s;
}

float WrapAngle(float a, float b)
{
    constexpr float kPi = 3.1415927f, kTwoPi = 6.2831855f;
    // fmod leaves a value within one full turn either side of zero, so a single correction is
    // enough: 3 and -3 differ by 6, which wraps to about -0.283.
    float d = std::fmod(a - b, kTwoPi);
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

float ChaseAngle(float current, float target, float step)
{
    const float d = WrapAngle(current, target);
    // Same step as SqrtLagFollow, but along the shorter way round. From 3 towards -3 with step 0.1
    // the result is about -3.187, which is the angle 3.096 less a full turn; the result itself is
    // not wrapped.
    const float r = std::sqrt(std::fabs(d)) - step;
    if (!(r > 0.0f)) return target;
    return d > 0.0f ? target + r * r : target - r * r;
}

ZUN::GVector3 RotateAboutX(const ZUN::GVector3& v, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {v.x, v.y * c - v.z * s, v.z * c + v.y * s};
}

float AngleBetween2D(ZUN::GVector2 a, ZUN::GVector2 b)
{
    constexpr float kPi = 3.1415927f;
    float angle = std::atan2(a.y, a.x) - std::atan2(b.y, b.x);
    if (angle > kPi)
        angle -= 2.0f * kPi;
    else if (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

// Takes the heading from turned but the height and the distance from the axis from live; up must
// be unit length. Live (3, 2, 4) and turned (1, 5, 0) with up along Y give (5, 2, 0).
ZUN::GVector3 LiveAtHeading(const ZUN::GVector3& live, const ZUN::GVector3& turned, const ZUN::GVector3& up)
{
    const ZUN::GVector3 across = turned - up * turned.Dot(up);
    const float length = across.Length();
    if (!(length > 1e-6f)) return live;
    const float height = live.Dot(up);
    const float distance = (live - up * height).Length();
    return across * (distance / length) + up * height;
}

ZUN::GVector3 TurnTowards(float share, const ZUN::GVector3& last, const ZUN::GVector3& live, const ZUN::GVector3& axis)
{
    // The goal gets last's component along the axis, so this step changes heading and distance
    // from the axis but leaves the height to TiltTowards.
    return RotateAboutAxisInterpolate(share, last, live + axis * (last - live).Dot(axis), axis);
}

ZUN::GVector3 TiltTowards(float share, const ZUN::GVector3& turned, const ZUN::GVector3& live, const ZUN::GVector3& up,
                          const ZUN::GVector3& side)
{
    const ZUN::GVector3 atHeading = LiveAtHeading(live, turned, up);
    return RotateAboutAxisInterpolate(share, turned, atHeading + side * (turned - atHeading).Dot(side), side);
}

float TrailShare(float factor, float step)
{
    if (factor >= 1.0f) return 1.0f;
    // The share grows with the time step and is capped at 1: factor 0.5 with step 0.02 gives 0.2,
    // and from step 0.1 on the goal is reached at once.
    const float k = 20.0f * step * factor;
    return !(k > 0.0f) ? 0.0f : (k > 1.0f ? 1.0f : k);
}

ZUN::GVector2 Rotate2D(ZUN::GVector2 v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

ZUN::GVector3 RotateAboutAxisInterpolate(float t, const ZUN::GVector3& from, const ZUN::GVector3& to,
                                         const ZUN::GVector3& axis)
{
    // Picks the world axis least aligned with the given one, so the cross product below cannot
    // come close to zero. The axis itself must be unit length, since heights are measured by dot
    // products with it.
    float ax = std::fabs(axis.x), ay = std::fabs(axis.y), az = std::fabs(axis.z);
    ZUN::GVector3 e;
    if (ax >= ay && ay <= az)
        e = {0, 1, 0};
    else if (ax >= az && ay >= az)
        e = {0, 0, 1};
    else
        e = {1, 0, 0};
    ZUN::GVector3 u1, u2;
    axis.Cross(u1, e);
    u1.Normalize();
    u1.Cross(u2, axis);
    ZUN::GVector2 f2{from.Dot(u1), from.Dot(u2)}, t2{to.Dot(u1), to.Dot(u2)};
    ZUN::GVector2 r = PlanarInterpolate(t, f2, t2, false);
    float hf = from.Dot(axis);
    float h = hf + (to.Dot(axis) - hf) * t;
    return u1 * r.x + u2 * r.y + axis * h;
}

const ZUN::Metadata::XmlEnum& InterpolationTypeNames()
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"eLinearInterpolation", filters::eLinearInterpolation},
                                                        {"eCylindricalInterpolation", filters::eCylindricalInterpolation},
                                                        {"eSphericalInterpolation", filters::eSphericalInterpolation}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return kTable;
}

const ZUN::Metadata::XmlEnum& TimeFunctionNames()
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"eFunctionLinear", eFunctionLinear},
        {"eFunctionSShapedPolynomial", eFunctionSShapedPolynomial},
        {"eFunctionExponential", eFunctionExponential},
        {"eFunctionPseudoExponential", eFunctionPseudoExponential},
        {"eFunctionSShapedPolynomial_1", eFunctionSShapedPolynomial_1},
        {"eFunctionSShapedPolynomial_2", eFunctionSShapedPolynomial_2},
        {"eFunctionSShapedPolynomial_3", eFunctionSShapedPolynomial_3},
        {"eFunctionSShapedPolynomial_4", eFunctionSShapedPolynomial_4}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return kTable;
}

ZUN::GVector3 InterpolatePoint(float t, int type, const ZUN::GVector3& a, const ZUN::GVector3& b,
                               const ZUN::GVector3& centre, const ZUN::GVector3& axis)
{
    if (type == filters::eCylindricalInterpolation)
        return centre + RotateAboutAxisInterpolate(t, a - centre, b - centre, axis);
    if (type == filters::eSphericalInterpolation) {
        ZUN::GVector3 out;
        ZUNUtilities::SlerpVector3(out, t, a - centre, b - centre, false);
        return centre + out;
    }
    // Any other type also ends here and blends in a straight line, without using centre or axis.
    return a + (b - a) * t;
}

} // namespace cameralib
