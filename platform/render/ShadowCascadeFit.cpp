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
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        const GVector3 v = ShadowFitLightPoint(box.view, corners[i]);
        const float vv[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], vv[a]);
            hi[a] = std::max(hi[a], vv[a]);
        }
    }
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

} // namespace ZUN
