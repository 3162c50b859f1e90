/*
 * Turns a view-projection matrix into six inward-facing planes and tests points, spheres and boxes
 * by their signed distance to each. SetFromViewProjection has to run before the tests mean
 * anything.
 */
#include "platform/render/Frustum.h"

namespace ZUN {

void CFrustum::SetFromViewProjection(const GMatrix& m)
{
    // Points are row vectors, so each clip coordinate is the point's dot product with one matrix
    // column. The bound -w <= x then reads w + x >= 0, which is the left plane.
    auto column = [&m](int c) { return GPlane{m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; };
    const GPlane x = column(0), y = column(1), z = column(2), w = column(3);
    auto add = [](const GPlane& a, const GPlane& b) { return GPlane{a.a + b.a, a.b + b.b, a.c + b.c, a.d + b.d}; };
    auto sub = [](const GPlane& a, const GPlane& b) { return GPlane{a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d}; };
    m_planes[kLeft] = add(w, x);
    m_planes[kRight] = sub(w, x);
    m_planes[kBottom] = add(w, y);
    m_planes[kTop] = sub(w, y);
    m_planes[kNear] = z;
    m_planes[kFar] = sub(w, z);
    // Unit normals make a plane's value a true distance, which IntersectsSphere needs to compare
    // it with a radius.
    for (GPlane& p : m_planes) D3DXPlaneNormalize(&p, &p);
}

bool CFrustum::IntersectsBox(const GBox& box) const
{
    for (const GPlane& p : m_planes) {
        // The box corner furthest along the plane's normal.
        const GVector3 corner{p.a >= 0 ? box.max.x : box.min.x, p.b >= 0 ? box.max.y : box.min.y,
                              p.c >= 0 ? box.max.z : box.min.z};
        if (D3DXPlaneDotCoord(&p, &corner) < 0.0f) return false;
    }
    return true;
}

bool CFrustum::ContainsPoint(const GVector3& point) const
{
    for (const GPlane& p : m_planes)
        if (D3DXPlaneDotCoord(&p, &point) < 0.0f) return false;
    return true;
}

bool CFrustum::IntersectsSphere(const GVector3& centre, float radius) const
{
    for (const GPlane& p : m_planes)
        if (D3DXPlaneDotCoord(&p, &centre) < -radius) return false;
    return true;
}

} // namespace ZUN
