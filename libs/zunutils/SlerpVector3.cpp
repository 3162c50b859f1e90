/*
 * Blends the direction and the length of vectors separately, so that a turn follows the arc while
 * the length runs linearly. SlerpVector3 treats tiny, same-way and opposite inputs apart and
 * splits a half turn into two quarter turns by calling itself. InterpolateFrame uses it for the
 * two directions of a frame.
 */
#include "libs/zunutils/SlerpVector3.h"

#include <cmath>

namespace ZUNUtilities {

namespace {

constexpr float kShortLength = 1e-7f;
// Below this sine the two directions count as (anti)parallel.
constexpr float kParallelSine = 0.001f;

ZUN::GVector3 Lerp(float t, const ZUN::GVector3& a, const ZUN::GVector3& b) { return a + (b - a) * t; }

// A vector across v: v crossed with the world axis along v's smallest component.
ZUN::GVector3 Across(const ZUN::GVector3& v)
{
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    ZUN::GVector3 axis{0, 0, 0};
    // The axis of v's smallest component is far from parallel to v, so the cross product cannot
    // vanish for a non-zero v.
    if (ax <= ay && ax <= az)
        axis.x = 1;
    else if (ay <= az)
        axis.y = 1;
    else
        axis.z = 1;
    ZUN::GVector3 out;
    v.Cross(out, axis);
    return out;
}

} // namespace

ZUN::GVector3& SlerpVector3(ZUN::GVector3& out, float t, const ZUN::GVector3& a, const ZUN::GVector3& b,
                            bool noHalfTurn)
{
    float ra = a.Length(), rb = b.Length();
    if (ra < kShortLength || rb < kShortLength) return out = Lerp(t, a, b);
    ZUN::GVector3 ua = a * (1.0f / ra), ub = b * (1.0f / rb);
    float c = ua.Dot(ub);
    // Rounding can push the cosine just past 1, where acos gives not a number.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float theta = std::acos(c);
    float s = std::sin(theta);
    if (s >= kParallelSine) {
        ZUN::GVector3 d = ua * (std::sin((1.0f - t) * theta) / s) + ub * (std::sin(t * theta) / s);
        float len = d.Length();
        return out = d * ((ra + (rb - ra) * t) / len);
    }
    if (a.Dot(b) > 0.0f) return out = Lerp(t, a, b);
    if (noHalfTurn) return out = a;
    ZUN::GVector3 m = Across((a - b) * 0.5f);
    float ml = m.Length();
    // The middle vector gets the mean length, which keeps the whole turn linear: lengths 2 and 4
    // give 3, and t = 0.25 becomes 0.5 between 2 and 3, so 2.5.
    m = m * ((ra + rb) * 0.5f / ml);
    if (t < 0.5f) return SlerpVector3(out, 2.0f * t, a, m, true);
    return SlerpVector3(out, 2.0f * t - 1.0f, m, b, true);
}

void InterpolateFrame(float t, const ZUN::GVector3 a[3], const ZUN::GVector3 b[3], ZUN::GVector3 out[3])
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    SlerpVector3(out[1], t, a[1], b[1], false);
    SlerpVector3(out[2], t, a[2], b[2], false);
}

} // namespace ZUNUtilities
