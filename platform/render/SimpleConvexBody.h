// A convex region as the shadow generator takes it: a box, either lined up with the axes
// or turned by a frame, described by its corners and its frame. Objects inside cast shadows.
#pragma once
#include "platform/engine/Math.h"
#include "platform/render/Frustum.h"

namespace ZUN {

class SimpleConvexBody {
public:
    // An empty body holds no region until one is assigned.
    bool IsEmpty() const { return m_empty; }
    // The axis-aligned box.
    void Assign(const GBox& box);
    // A box of the three sizes centred on the origin of the frame `m` (its rows 0 to 2 the
    // axes, row 3 the centre): width along x, height along y, depth along z.
    void AssignOrientedBox(const GMatrix& m, float width, float height, float depth);

    const GMatrix& GetFrame() const { return m_frame; }
    // Full sizes along the frame's three axes.
    const GVector3& GetSize() const { return m_size; }
    GVector3 GetCentre() const { return GVector3{m_frame.m[3][0], m_frame.m[3][1], m_frame.m[3][2]}; }
    // True when the point lies inside (borders included).
    bool ContainsPoint(const GVector3& p) const;

private:
    bool m_empty = true;
    GMatrix m_frame = GMatrix::IDENTITY;
    GVector3 m_size{0.0f, 0.0f, 0.0f};
};

} // namespace ZUN
