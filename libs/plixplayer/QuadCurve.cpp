/*
 * Turns a quadratic curve into line pieces by halving it until the control point lies closer to
 * the chord than the tolerance. Flatten starts the recursion, and Split appends the end of each
 * finished piece.
 */
#include "libs/plixplayer/QuadCurve.h"

#include <cmath>

namespace {

// 2^12 pieces at most: far below the 128 points a path keeps.
constexpr int kMaxDepth = 12;

ZUN::GVector2 Mid(const ZUN::GVector2& a, const ZUN::GVector2& b)
{
    return ZUN::GVector2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

void Split(const ZUN::GVector2& s, const ZUN::GVector2& c, const ZUN::GVector2& e, float tolerance, int depth,
           std::vector<ZUN::GVector2>* out)
{
    const float f = CXR_ZQuadCurve::Flatness(s, c, e);
    // The negated comparison is also true for NaN, which ends the splitting at once.
    if (depth >= kMaxDepth || !(f >= tolerance)) {
        out->push_back(e);
        return;
    }
    // Halves the curve at its middle: m lies on it and is shared by both halves.
    const ZUN::GVector2 c1 = Mid(s, c), c2 = Mid(c, e), m = Mid(c1, c2);
    Split(s, c1, m, tolerance, depth + 1, out);
    Split(m, c2, e, tolerance, depth + 1, out);
}

} // namespace

float CXR_ZQuadCurve::Flatness(const ZUN::GVector2& s, const ZUN::GVector2& c, const ZUN::GVector2& e)
{
    const float dx = e.x - s.x, dy = e.y - s.y;
    const float len2 = dx * dx + dy * dy;
    // A closed curve has a chord of zero length; t = 0 then avoids the division and measures from
    // the start point.
    float t = len2 > 0.0f ? ((c.x - s.x) * dx + (c.y - s.y) * dy) / len2 : 0.0f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const float px = s.x + t * dx - c.x, py = s.y + t * dy - c.y;
    return std::sqrt(px * px + py * py);
}

void CXR_ZQuadCurve::Flatten(float tolerance, std::vector<ZUN::GVector2>* out)
{
    flatness = Flatness(start, control, end);
    Split(start, control, end, tolerance, 0, out);
}
