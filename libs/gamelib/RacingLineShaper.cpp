#include "libs/gamelib/RacingLineShaper.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/VectorProducts.h"

float RacingLineShaper::CircleCurvature(const ZUN::GVector3& a, const ZUN::GVector3& b, const ZUN::GVector3& c)
{
    const float ax = a.x, az = a.z, bx = b.x, bz = b.z, cx = c.x, cz = c.z;
    const float d = 2.0f * (ax * (bz - cz) + bx * (cz - az) + cx * (az - bz));
    float radius = 20000.0f;
    const bool coincide = (std::fabs(ax - bx) < 1e-5f && std::fabs(az - bz) < 1e-5f) ||
                          (std::fabs(bx - cx) < 1e-5f && std::fabs(bz - cz) < 1e-5f);
    if (!coincide && std::fabs(d) >= 1e-5f) {
        const float a2 = ax * ax + az * az, b2 = bx * bx + bz * bz, c2 = cx * cx + cz * cz;
        const float ux = (a2 * (bz - cz) + b2 * (cz - az) + c2 * (az - bz)) / d;
        const float uz = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
        radius = std::sqrt((ax - ux) * (ax - ux) + (az - uz) * (az - uz));
        if (!(radius > 0.0f) || radius > 20000.0f) radius = 20000.0f;
    }
    float k = 1.0f / radius;
    if (std::fabs(k) < 0.0001f) return 0.0f;
    // The vertical component of the cross product of the two directions.
    const float d1x = bx - ax, d1z = bz - az, d2x = cx - bx, d2z = cz - bz;
    const float cross = d1z * d2x - d1x * d2z;
    return cross < 0.0f ? -k : k;
}

float RacingLineShaper::SampleCurvature(const CXR_SampledSpline& line, int i)
{
    const int count = line.GetSampleCount();
    int a = i - 10, c = i + 10;
    if (line.IsClosed() && count > 0) {
        a = ((a % count) + count) % count;
        c = c % count;
    }
    if (a < 0 || c >= count || a == i || c == i) return 0.0f;
    return CircleCurvature(line.GetSample(a).m_vPosition, line.GetSample(i).m_vPosition, line.GetSample(c).m_vPosition);
}

bool RacingLineShaper::Shapes(const AITrackData::RacingLine& p)
{
    return p.OffsetPerCurvature != 0.0f || p.Approach != 0.0f || p.Exit != 0.0f || p.Passes > 0;
}

namespace {

// The horizontal unit vector across the road at sample i, from its neighbours, on the side
// of the left border.
ZUN::GVector3 SideAt(const std::vector<CXR_SplineInfo>& s, int i, bool closed)
{
    const int n = int(s.size());
    int a = i - 1, b = i + 1;
    if (closed) a = (a + n) % n, b = b % n;
    a = std::max(a, 0), b = std::min(b, n - 1);
    return CollisionLib::HorizontalSide(s[size_t(b)].m_vPosition.x - s[size_t(a)].m_vPosition.x,
                                        s[size_t(b)].m_vPosition.z - s[size_t(a)].m_vPosition.z);
}

// The side of every sample, taken before any of them moves.
std::vector<ZUN::GVector3> Sides(const std::vector<CXR_SplineInfo>& s, bool closed)
{
    std::vector<ZUN::GVector3> sides(s.size());
    for (size_t i = 0; i < s.size(); ++i) sides[i] = SideAt(s, int(i), closed);
    return sides;
}

// Moves sample i by c along its side (towards the left border for c > 0) when that keeps
// `margin` to both borders.
void Move(std::vector<CXR_SplineInfo>& s, int i, const ZUN::GVector3& side, float c, float margin)
{
    CXR_SplineInfo& p = s[size_t(i)];
    if (!(c + p.m_fRightWidth > margin && margin < p.m_fLeftWidth - c)) return;
    p.m_vPosition = p.m_vPosition + side * c;
    p.m_fRightWidth += c;
    p.m_fLeftWidth -= c;
}

} // namespace

bool RacingLineShaper::Shape(const CXR_SampledSpline& source, const AITrackData::RacingLine& p, CXR_SampledSpline& out)
{
    const int n = source.GetSampleCount();
    if (n <= 0) {
        out.Clear();
        return false;
    }
    const bool closed = source.IsClosed();
    std::vector<CXR_SplineInfo> s(source.GetSamples(), source.GetSamples() + n);
    std::vector<float> k(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) k[size_t(i)] = SampleCurvature(source, i);
    const float T = p.Curvature;
    auto curved = [&](int i) { return std::fabs(k[size_t(i)]) > T; };
    // Positive curvature turns towards the side vector (the left border): the inside of a
    // bend lies along the side vector for k > 0, the outside against it.
    std::vector<float> offsets(size_t(n), 0.0f);
    int prev = -1;
    std::vector<int> next(size_t(n), -1);
    for (int i = n - 1, found = -1; i >= 0; --i) {
        next[size_t(i)] = found;
        if (curved(i)) found = i;
    }
    for (int i = 0; i < n; ++i) {
        float c = 0.0f;
        if (curved(i)) {
            c = k[size_t(i)] * p.OffsetPerCurvature;
            prev = i;
        } else {
            const int nx = next[size_t(i)];
            const float here = s[size_t(i)].m_fDistanceToEnd;
            // Without a bend behind, the sample counts as far past one; without one ahead,
            // as far from the next.
            const float dPrev = prev >= 0 ? s[size_t(prev)].m_fDistanceToEnd - here : 1e9f;
            const float dNext = nx >= 0 ? here - s[size_t(nx)].m_fDistanceToEnd : 1e9f;
            if (dPrev > p.Distance || dNext < p.Distance || dPrev < 0.0f) {
                // Approaching: the outside of the coming bend.
                if (nx >= 0) c = k[size_t(nx)] > 0.0f ? -p.Approach : p.Approach;
            } else if (prev >= 0) {
                // Leaving: the outside of the bend behind.
                c = k[size_t(prev)] > 0.0f ? -p.Exit : p.Exit;
            }
        }
        offsets[size_t(i)] = c;
    }
    const std::vector<ZUN::GVector3> sides = Sides(s, closed);
    for (int i = 0; i < n; ++i)
        if (offsets[size_t(i)] != 0.0f) Move(s, i, sides[size_t(i)], offsets[size_t(i)], p.BorderMargin);
    for (int pass = 0; pass < p.Passes; ++pass) {
        const std::vector<ZUN::GVector3> across = Sides(s, closed);
        const int first = closed ? 0 : 1, last = closed ? n : n - 1;
        for (int i = first; i < last; ++i) {
            const int a = (i - 1 + n) % n, b = (i + 1) % n;
            const ZUN::GVector3 mid = (s[size_t(a)].m_vPosition + s[size_t(b)].m_vPosition) * 0.5f;
            const ZUN::GVector3& side = across[size_t(i)];
            const ZUN::GVector3 d = mid - s[size_t(i)].m_vPosition;
            float c = d.x * side.x + d.z * side.z;
            // No closer than the margin to either border.
            const CXR_SplineInfo& q = s[size_t(i)];
            c = std::min(c, q.m_fLeftWidth - p.BorderMargin);
            c = std::max(c, p.BorderMargin - q.m_fRightWidth);
            if (q.m_fLeftWidth - p.BorderMargin < p.BorderMargin - q.m_fRightWidth) continue; // too narrow
            CXR_SplineInfo& w = s[size_t(i)];
            w.m_vPosition = w.m_vPosition + side * c;
            w.m_fLeftWidth -= c;
            w.m_fRightWidth += c;
        }
    }
    if (!out.Assign(s.data(), n, source.GetLength(), closed)) {
        out.Clear();
        return false;
    }
    return true;
}
