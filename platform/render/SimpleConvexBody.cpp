#include "platform/render/SimpleConvexBody.h"

#include <cmath>

namespace ZUN {

// Keeps a box as a centred frame plus full sizes, so both kinds of box share one containment test.
void SimpleConvexBody::Assign(const GBox& box)
{
    m_frame = GMatrix::IDENTITY;
    m_frame.SetTranslation((box.min + box.max) * 0.5f);
    m_size = box.max - box.min;
    m_empty = false;
}

void SimpleConvexBody::AssignOrientedBox(const GMatrix& m, float width, float height, float depth)
{
    m_frame = m;
    m_size = GVector3{width, height, depth};
    m_empty = false;
}

bool SimpleConvexBody::ContainsPoint(const GVector3& p) const
{
    if (m_empty) return false;
    const GVector3 d = p - GetCentre();
    const float half[3] = {m_size.x * 0.5f, m_size.y * 0.5f, m_size.z * 0.5f};
    for (int axis = 0; axis < 3; ++axis) {
        const GVector3 a{m_frame.m[axis][0], m_frame.m[axis][1], m_frame.m[axis][2]};
        // Dividing by the row's length cancels any scale in the frame: offset 1.5 along a row of
        // length 3 gives 4.5 / 3 = 1.5, inside a half size of 2.
        const float length = a.Length();
        if (length == 0.0f) return false;
        if (std::fabs(d.Dot(a) / length) > half[axis]) return false;
    }
    return true;
}

} // namespace ZUN
