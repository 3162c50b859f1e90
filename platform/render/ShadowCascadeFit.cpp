#include "platform/render/ShadowCascadeFit.h"

#include <algorithm>
#include <cmath>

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
                                                  const GBox* casters)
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

    Box box;
    box.warped = true;
    const GVector3 from = eye - towards;
    D3DXMatrixLookAtLH(&box.view, &from, &eye, &across);
    float lo[3], hi[3];
    GVector3 light[8];
    ShadowFitLightBounds(box.view, corners, 8, lo, hi, light);
    lo[2] -= std::max(top, 0.0f);
    hi[2] += 1.0f;
    // Across the map a caster shadows only what lies behind it along the light: the part of the
    // slice under the casters' box is all the map need hold.
    if (casters) {
        GVector3 casterCorners[8];
        for (int i = 0; i < 8; ++i)
            casterCorners[i] = GVector3{(i & 1) ? casters->max.x : casters->min.x,
                                        (i & 2) ? casters->max.y : casters->min.y,
                                        (i & 4) ? casters->max.z : casters->min.z};
        float cLo[3], cHi[3];
        ShadowFitLightBounds(box.view, casterCorners, 8, cLo, cHi);
        const float bLo[2] = {std::max(lo[0], cLo[0]), std::max(lo[1], cLo[1])};
        const float bHi[2] = {std::min(hi[0], cHi[0]), std::min(hi[1], cHi[1])};
        if (bHi[0] > bLo[0] && bHi[1] > bLo[1] && std::isfinite(bLo[0] + bLo[1] + bHi[0] + bHi[1])) {
            for (int a = 0; a < 2; ++a) {
                lo[a] = bLo[a];
                hi[a] = bHi[a];
            }
            // The corners of that part take the slice's place in the span across.
            for (int i = 0; i < 8; ++i) light[i] = GVector3{(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], 0.0f};
        }
    }
    const float depth = hi[1] - lo[1];
    if (!(depth > 1e-4f)) return Fit(corners, towards, lightUp, top, texelsX, texelsY, scaleSteps);

    // The warp's eye lies `n` behind the box's near side along the axis: the balanced distance
    // over the factor (the larger the factor, the nearer the eye and the stronger the warp).
    const float balanced = (nearAlong + std::sqrt(nearAlong * farDist)) / sinGamma;
    const float n = std::max(balanced / factor, 1e-3f * depth);
    const float f = n + depth;
    const float y0 = lo[1] - n;
    // Across the map each corner's x over its distance from the warp's eye; the box's x is the
    // span of those.
    float uLo = 1e30f, uHi = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const float u = light[i].x / (light[i].y - y0);
        uLo = std::min(uLo, u);
        uHi = std::max(uHi, u);
    }
    if (!(uHi - uLo > 1e-9f)) return Fit(corners, towards, lightUp, top, texelsX, texelsY, scaleSteps);
    const float a = 2.0f / (uHi - uLo), b = -(uHi + uLo) / (uHi - uLo);
    const float zRange = hi[2] - lo[2];
    // w = (y - y0) / n (1 at the near side, growing away from the eye): x over w runs -1 .. 1
    // over the span, y over w from -1 at the near side to 1 at the far, and z is the linear
    // depth along the light, 0 .. 1 before the divide (within the clipper's 0 .. w).
    const float yScale = (f + n) / ((f - n) * n);
    box.projection.SetElements(a / n, 0.0f, 0.0f, 0.0f,
                               b / n, yScale, 0.0f, 1.0f / n,
                               0.0f, 0.0f, 1.0f / zRange, 0.0f,
                               -b * y0 / n, -yScale * y0 - 2.0f * f / (f - n), -lo[2] / zRange, -y0 / n);
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = lo[k];
        box.hi[k] = hi[k];
    }
    const float tx = texelsX ? (hi[0] - lo[0]) / float(texelsX) : 0.0f;
    const float ty = texelsY ? depth / float(texelsY) : 0.0f;
    box.texelMetres = std::max(tx, ty);
    return box;
}

} // namespace ZUN
