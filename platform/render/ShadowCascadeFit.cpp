#include "platform/render/ShadowCascadeFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZUN {

namespace {
GVector3 ShadowFitLightPoint(const GMatrix& view, const GVector3& c)
{
    return {c.x * view.m[0][0] + c.y * view.m[1][0] + c.z * view.m[2][0] + view.m[3][0],
            c.x * view.m[0][1] + c.y * view.m[1][1] + c.z * view.m[2][1] + view.m[3][1],
            c.x * view.m[0][2] + c.y * view.m[1][2] + c.z * view.m[2][2] + view.m[3][2]};
}

// The light-space box round `count` points seen from `view` (each point's place into `light`
// when given): the least and the most along each axis.
void ShadowFitLightBounds(const GMatrix& view, const GVector3* points, int count, float lo[3], float hi[3],
                          GVector3* light = nullptr)
{
    for (int a = 0; a < 3; ++a) lo[a] = 1e30f, hi[a] = -1e30f;
    for (int i = 0; i < count; ++i) {
        const GVector3 v = ShadowFitLightPoint(view, points[i]);
        if (light) light[i] = v;
        const float vv[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], vv[a]);
            hi[a] = std::max(hi[a], vv[a]);
        }
    }
}

// The box's side along one axis: the slice's extent with a texel to spare for the snapped
// corner, rounded up to a step of the ball's diameter (never above it).
float ShadowFitQuantisedSide(float extent, float diameter, uint32_t texels, int32_t steps)
{
    const float spare = texels > 1 ? float(texels) / float(texels - 1) : 2.0f;
    const float full = diameter * spare;
    const float needed = std::min(extent * spare, full);
    const float k = std::clamp(std::ceil(needed * float(steps) / full - 1e-4f), 1.0f, float(steps));
    return full * k / float(steps);
}
// A warped cascade's held sizes: a length rounded up to a sixteenth of an octave, so that it
// stays while what it was worked out of wavers a little.
float ShadowWarpHeldLength(float length)
{
    if (!(length > 0.0f) || !std::isfinite(length)) return length;
    return std::exp2(std::ceil(std::log2(length) * 16.0f - 1e-4f) / 16.0f);
}

// A warped cascade's span `lo` .. `hi` held: its size held (with a sixteenth to spare) and its
// start on a grid of a thirty-second of that, so that the held span still holds the span itself.
void ShadowWarpHeldSpan(float lo, float hi, float* heldLo, float* heldSize)
{
    const float size = ShadowWarpHeldLength((hi - lo) * 1.0625f);
    const float step = size / 32.0f;
    *heldSize = size;
    *heldLo = step > 0.0f && std::isfinite(step) ? std::floor(lo / step) * step : lo;
}

// The warp's axis (the view across the light) turned to the nearest of 128 steps about the
// light, counted from the light view's up; false when the up lies along the light.
bool ShadowWarpHeldAxis(const GVector3& towards, const GVector3& lightUp, GVector3* across)
{
    GVector3 first = lightUp - towards * lightUp.Dot(towards);
    const float length = std::sqrt(first.LengthSq());
    if (!(length > 1e-4f)) return false;
    first = first * (1.0f / length);
    GVector3 second;
    D3DXVec3Cross(&second, &towards, &first);
    constexpr float kTurn = 6.28318531f / 128.0f;
    const float angle = std::round(std::atan2(across->Dot(second), across->Dot(first)) / kTurn) * kTurn;
    *across = first * std::cos(angle) + second * std::sin(angle);
    return true;
}

// The slice's outline across the light's view: the convex hull of its corners' x and y (z 0),
// counter-clockwise; the count of its points.
int ShadowWarpSliceOutline(const GVector3 light[8], GVector3 outline[8])
{
    GVector3 sorted[8];
    for (int i = 0; i < 8; ++i) sorted[i] = GVector3{light[i].x, light[i].y, 0.0f};
    std::sort(sorted, sorted + 8, [](const GVector3& p, const GVector3& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    const auto turn = [](const GVector3& o, const GVector3& p, const GVector3& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    GVector3 hull[16];
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    const int count = std::min(std::max(k - 1, 1), 8);
    for (int i = 0; i < count; ++i) outline[i] = hull[i];
    return count;
}

// The part of a convex outline within the box `lo` .. `hi` across the light's view: its points
// appended to `region` (none when they do not meet).
void ShadowWarpClipToRect(const GVector3* outline, int count, const float lo[3], const float hi[3],
                          std::vector<GVector3>* region)
{
    GVector3 a[24], b[24];
    int n = std::min(count, 8);
    for (int i = 0; i < n; ++i) a[i] = outline[i];
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        const int axis = edge & 1;
        const float limit = edge < 2 ? lo[axis] : hi[axis];
        const float sign = edge < 2 ? 1.0f : -1.0f;
        const auto inside = [&](const GVector3& p) { return sign * ((axis ? p.y : p.x) - limit) >= 0.0f; };
        int m = 0;
        for (int i = 0; i < n && m < 22; ++i) {
            const GVector3& p = a[i];
            const GVector3& q = a[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) b[m++] = p;
            if (pin != qin) {
                const float pv = axis ? p.y : p.x, qv = axis ? q.y : q.x;
                const float t = (limit - pv) / (qv - pv);
                b[m++] = p + (q - p) * t;
            }
        }
        n = m;
        for (int i = 0; i < n; ++i) a[i] = b[i];
    }
    for (int i = 0; i < n; ++i) region->push_back(a[i]);
}
} // namespace

float ShadowCascadeFit::SnapSplitDistance(float distance, float step)
{
    if (!(step > 0.0f) || !std::isfinite(step) || !std::isfinite(distance)) return distance;
    return std::max(std::round(distance / step), 1.0f) * step;
}

ShadowCascadeFit::Box ShadowCascadeFit::Fit(const GVector3 corners[8], const GVector3& towards,
                                            const GVector3& lightUp, float top, uint32_t texelsX,
                                            uint32_t texelsY, int32_t scaleSteps)
{
    Box box;
    GVector3 centre{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) centre = centre + corners[i] * 0.125f;
    float radiusSq = 0.0f;
    for (int i = 0; i < 8; ++i) radiusSq = std::max(radiusSq, (corners[i] - centre).LengthSq());
    const float radius = std::sqrt(radiusSq);
    const bool quantised = scaleSteps >= 1 && texelsX > 0 && texelsY > 0;
    // Quantised, the view is fixed in the world (its origin the world's), so a texel's place on
    // the ground depends on the box's corner alone; else it looks at the slice's centre.
    const GVector3 at = quantised ? GVector3{0.0f, 0.0f, 0.0f} : centre;
    const GVector3 from = quantised ? at - towards : centre - towards * (radius + std::max(top, 0.0f) + 1.0f);
    D3DXMatrixLookAtLH(&box.view, &from, &at, &lightUp);
    float lo[3], hi[3];
    ShadowFitLightBounds(box.view, corners, 8, lo, hi);
    if (quantised) {
        const float diameter = 2.0f * radius;
        const uint32_t texels[2] = {texelsX, texelsY};
        for (int a = 0; a < 2; ++a) {
            const float side = ShadowFitQuantisedSide(hi[a] - lo[a], diameter, texels[a], scaleSteps);
            const float texel = side / float(texels[a]);
            if (!(texel > 0.0f)) continue;
            const float middle = 0.5f * (lo[a] + hi[a]);
            lo[a] = std::floor((middle - 0.5f * side) / texel) * texel;
            hi[a] = lo[a] + side;
        }
        lo[2] -= std::max(top, 0.0f);
    } else {
        lo[2] = std::max(0.0f, lo[2] - std::max(top, 0.0f));
    }
    hi[2] += 1.0f;
    D3DXMatrixOrthoOffCenterLH(&box.projection, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
    for (int a = 0; a < 3; ++a) {
        box.lo[a] = lo[a];
        box.hi[a] = hi[a];
    }
    const float tx = texelsX ? (hi[0] - lo[0]) / float(texelsX) : 0.0f;
    const float ty = texelsY ? (hi[1] - lo[1]) / float(texelsY) : 0.0f;
    box.texelMetres = std::max(tx, ty);
    return box;
}

ShadowCascadeFit::Box ShadowCascadeFit::FitWarped(const GVector3 corners[8], const GVector3& towards,
                                                  const GVector3& lightUp, float top, uint32_t texelsX,
                                                  uint32_t texelsY, int32_t scaleSteps, const GVector3& ahead,
                                                  const GVector3& eye, float nearDist, float farDist, float factor,
                                                  const GBox* casters, size_t casterCount)
{
    // The view's direction across the light: the warp's axis. Looking nearly along the light
    // there is no across to warp along (the balanced warp's eye would go out of reach anyway).
    GVector3 across = ahead - towards * ahead.Dot(towards);
    const float sinGamma = std::sqrt(across.LengthSq());
    const float nearAlong = std::max(nearDist, 1e-3f);
    if (!(factor > 0.0f) || !std::isfinite(factor) || !(sinGamma > 0.05f) || !std::isfinite(sinGamma) ||
        !(farDist > nearAlong) || !std::isfinite(farDist))
        return Fit(corners, towards, lightUp, top, texelsX, texelsY, scaleSteps);
    across = across * (1.0f / sinGamma);
    const bool held = scaleSteps >= 1 && texelsX > 0 && texelsY > 0;

    Box box;
    box.warped = true;
    if (held) {
        // Held, the light's view is fixed in the world (its origin the world's) and its axis
        // turns in steps about the light, so that a camera creeping (or turning a little) leaves
        // the whole projection as it was.
        if (!ShadowWarpHeldAxis(towards, lightUp, &across))
            return Fit(corners, towards, lightUp, top, texelsX, texelsY, scaleSteps);
        const GVector3 origin{0.0f, 0.0f, 0.0f}, from = origin - towards;
        D3DXMatrixLookAtLH(&box.view, &from, &origin, &across);
    } else {
        const GVector3 from = eye - towards;
        D3DXMatrixLookAtLH(&box.view, &from, &eye, &across);
    }
    float lo[3], hi[3];
    GVector3 light[8];
    ShadowFitLightBounds(box.view, corners, 8, lo, hi, light);
    lo[2] -= std::max(top, 0.0f);
    hi[2] += 1.0f;

    // Across the map a caster shadows only what lies behind it along the light: the part of the
    // slice under each caster's box is all the map need hold (two casters far apart leave the
    // slice between them out). Without any over the slice, the whole slice.
    GVector3 outline[8];
    const int outlineCount = ShadowWarpSliceOutline(light, outline);
    std::vector<GVector3> region;
    for (size_t c = 0; casters && c < casterCount; ++c) {
        GVector3 casterCorners[8];
        for (int i = 0; i < 8; ++i)
            casterCorners[i] = GVector3{(i & 1) ? casters[c].max.x : casters[c].min.x,
                                        (i & 2) ? casters[c].max.y : casters[c].min.y,
                                        (i & 4) ? casters[c].max.z : casters[c].min.z};
        float cLo[3], cHi[3];
        ShadowFitLightBounds(box.view, casterCorners, 8, cLo, cHi);
        if (!std::isfinite(cLo[0] + cLo[1] + cHi[0] + cHi[1])) continue;
        ShadowWarpClipToRect(outline, outlineCount, cLo, cHi, &region);
    }
    const GVector3* points = light;
    size_t pointCount = 8;
    if (!region.empty()) {
        points = region.data();
        pointCount = region.size();
        lo[0] = lo[1] = 1e30f;
        hi[0] = hi[1] = -1e30f;
        for (const GVector3& p : region) {
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
    }
    float depth = hi[1] - lo[1];
    if (!(depth > 1e-4f)) return Fit(corners, towards, lightUp, top, texelsX, texelsY, scaleSteps);

    // The warp's eye lies `n` behind the box's near side along the axis: the balanced distance
    // over the factor (the larger the factor, the nearer the eye and the stronger the warp).
    // Held, the distance is held in steps, the box's near side on a grid of the light's view
    // and its depth in steps (with a grid step to spare); the warp's eye lies across the map
    // where the camera does, on a grid of a thirty-second of its distance (which moves the
    // span across by as little).
    const float balanced = (nearAlong + std::sqrt(nearAlong * farDist)) / sinGamma;
    float n = std::max(balanced / factor, 1e-3f * depth);
    float nearSide = lo[1];
    float eyeAcross = held ? ShadowFitLightPoint(box.view, eye).x : 0.0f;
    if (held) {
        n = ShadowWarpHeldLength(n);
        ShadowWarpHeldSpan(lo[1], hi[1], &nearSide, &depth);
        eyeAcross = std::floor(eyeAcross / (n / 32.0f)) * (n / 32.0f);
        float zLo = lo[2], zSpan = hi[2] - lo[2];
        ShadowWarpHeldSpan(lo[2], hi[2], &zLo, &zSpan);
        lo[2] = zLo;
        hi[2] = zLo + zSpan;
    }
    const float f = n + depth;
    const float y0 = nearSide - n;
    // Across the map each point's x (from the warp's eye) over its distance from the warp's
    // eye; the box's x is the span of those.
    float uLo = 1e30f, uHi = -1e30f;
    for (size_t i = 0; i < pointCount; ++i) {
        const float u = (points[i].x - eyeAcross) / (points[i].y - y0);
        uLo = std::min(uLo, u);
        uHi = std::max(uHi, u);
    }
    if (!(uHi - uLo > 1e-9f) || !std::isfinite(uHi - uLo))
        return Fit(corners, towards, lightUp, top, texelsX, texelsY, scaleSteps);
    if (held) {
        float uSpan = 0.0f;
        ShadowWarpHeldSpan(uLo, uHi, &uLo, &uSpan);
        uHi = uLo + uSpan;
    }
    const float a = 2.0f / (uHi - uLo), b = -(uHi + uLo) / (uHi - uLo);
    const float zRange = hi[2] - lo[2];
    // w = (y - y0) / n (1 at the near side, growing away from the eye): x over w runs -1 .. 1
    // over the span, y over w from -1 at the near side to 1 at the far, and z is the linear
    // depth along the light, 0 .. 1 before the divide (within the clipper's 0 .. w).
    const float yScale = (f + n) / ((f - n) * n);
    box.projection.SetElements(a / n, 0.0f, 0.0f, 0.0f,
                               b / n, yScale, 0.0f, 1.0f / n,
                               0.0f, 0.0f, 1.0f / zRange, 0.0f,
                               -(a * eyeAcross + b * y0) / n, -yScale * y0 - 2.0f * f / (f - n), -lo[2] / zRange,
                               -y0 / n);
    box.lo[0] = lo[0];
    box.hi[0] = hi[0];
    box.lo[1] = nearSide;
    box.hi[1] = nearSide + depth;
    box.lo[2] = lo[2];
    box.hi[2] = hi[2];
    const float tx = texelsX ? (box.hi[0] - box.lo[0]) / float(texelsX) : 0.0f;
    const float ty = texelsY ? depth / float(texelsY) : 0.0f;
    box.texelMetres = std::max(tx, ty);
    return box;
}

} // namespace ZUN
