/*
 * Finds the nearest points of two segments by solving for their infinite lines and clamping, after
 * treating segments of almost no length as points to avoid dividing by zero.
 */
#include "game/race/animators/SegmentMath.h"

#include <algorithm>
#include <cmath>

namespace PhysicsAnimators {

float Length(const ZUN::GVector3& v) { return std::sqrt(v.Dot(v)); }

void ClosestPoints(const ZUN::GVector3& p0, const ZUN::GVector3& p1, const ZUN::GVector3& q0, const ZUN::GVector3& q1,
                   float& s, float& t)
{
    const ZUN::GVector3 d1 = Sub(p1, p0), d2 = Sub(q1, q0), r = Sub(p0, q0);
    const float a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r);
    constexpr float kEpsilon = 1e-12f;
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0.0f;
        return;
    }
    if (a <= kEpsilon) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = d1.Dot(r);
    if (e <= kEpsilon) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = d1.Dot(d2), denom = a * e - b * b;
    // denom / (a * e) is the squared sine of the angle between the segments, so the parallel test
    // does not depend on their lengths.
    s = denom > kEpsilon * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.5f;
    t = (b * s + f) / e;
    // Pinning t to an end moves the nearest point on the first segment, so s is worked out again
    // for that end.
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

} // namespace PhysicsAnimators
