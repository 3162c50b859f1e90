/*
 * HeightAt sums a weighted height for each obstacle and passes the sum through SoftLimit, so that
 * overlapping bells do not simply stack. It relies on Set having prepared the inverse squares and
 * the margin fraction from the radii.
 */
#include "libs/cameralib/behaviours/BellEllipse.h"

#include <algorithm>
#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

float SoftLimitUnit(float x, float c)
{
    if (x < 0.0f) return 0.0f;
    if (x <= 1.0f) return x;
    const float room = c - 1.0f;
    if (room <= 0.00001f) return 1.0f;
    // The slope is 1 at x = 1, so the curve joins the straight part without a kink. With c = 1.35,
    // x = 2 gives about 1.33.
    return 1.0f + room * (1.0f - std::exp(-(x - 1.0f) / room));
}

float SoftLimit(float a, float b, float c)
{
    if (std::fabs(b) >= 1e-8f && std::fabs(c) >= 1e-8f) return SoftLimitUnit(a / b, c / b) * b;
    return a < 0.0f ? 0.0f : c;
}

void BellEllipse::Set(const ZUN::GVector3& ellipseRadii, float margin)
{
    radii = ellipseRadii;
    marginPercent = margin;
    inverseRadiusXSquared = radii.x != 0.0f ? 1.0f / (radii.x * radii.x) : 0.0f;
    inverseRadiusZSquared = radii.z != 0.0f ? 1.0f / (radii.z * radii.z) : 0.0f;
    marginFraction = margin * 0.01f;
}

float BellEllipse::HeightAt(const CameraContext& context, const ZUN::GVector3& p, const ZUN::GVector3& localOffset) const
{
    const float ground = context.targetState.followerValue;
    if (radii.x == 0.0f || radii.y == 0.0f || radii.z == 0.0f) return ground;
    float height = 0.0f, weight = 0.0f;
    for (const ObstacleEntry& entry : context.obstacles) {
        if (!entry.matrix) continue;
        const ZUN::GMatrix& m = *entry.matrix;
        const ZUN::GVector3 r = RowOf(m, 0), f = RowOf(m, 2);
        const ZUN::GVector3 c = entry.position + WorldDirection(m, localOffset);
        const float j = c.y - ground;
        const float a = std::fabs(r.y), b = std::fabs(f.y);
        // The clamp keeps rounding in a matrix row from putting a negative number under the root.
        const float sa = std::sqrt(std::max(0.0f, 1.0f - a * a)), sb = std::sqrt(std::max(0.0f, 1.0f - b * b));
        const float l = sb * a * radii.z + b * a * radii.x + radii.y * sa;
        // The higher the centre is above the ground, the wider the bell: margin 200, j = 0.3 and l
        // = 0.3 give 1 + 2 + 1 = 4.
        const float edge = 1.0f + marginFraction + std::max(0.0f, l > 0.0f ? j / l : 0.0f);
        const ZUN::GVector3 n = p - c;
        const float fz = f.Dot(n) * inverseRadiusZSquared, rx = r.Dot(n) * inverseRadiusXSquared;
        const float q = std::sqrt(fz * fz + rx * rx);
        float t = edge > 1.0f ? (q - 1.0f) / (edge - 1.0f) : (q > 1.0f ? 1.0f : 0.0f);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        // The weight is 1 up to q = 1 and 0 from the edge on, and flat at both ends; halfway, t =
        // 0.5 gives 0.5625.
        const float w = (1.0f - t * t) * (1.0f - t * t);
        height += (l + j) * w;
        weight += w;
    }
    // In units of the mean the sum is just the total weight, so up to a weight of 1 nothing
    // changes. Two full bells of height 1 give 1.33 instead of 2.
    if (weight >= 1e-8f && height >= 1e-8f) height = SoftLimit(height, height / weight, 1.35f * (height / weight));
    return ground + height;
}

} // namespace cameralib
