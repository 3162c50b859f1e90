// A view volume as six planes facing inwards, taken from a view-projection matrix, and the
// box test objects are culled with.
#pragma once
#include "platform/engine/Math.h"

namespace ZUN {

struct GBox {
    GVector3 min;
    GVector3 max;
};

class CFrustum {
public:
    enum { kLeft, kRight, kBottom, kTop, kNear, kFar, kPlaneCount };

    // Planes of clip space 0 <= z <= w (Direct3D depth range), normalised.
    void SetFromViewProjection(const GMatrix& viewProjection);
    const GPlane& GetPlane(int i) const { return m_planes[i]; }
    // False only when the box lies wholly outside one plane.
    bool IntersectsBox(const GBox& box) const;
    bool ContainsPoint(const GVector3& p) const;
    // False only when the ball lies wholly outside one plane.
    bool IntersectsSphere(const GVector3& centre, float radius) const;

private:
    GPlane m_planes[kPlaneCount];
};

} // namespace ZUN
