// A sphere that holds an object or a mesh whole: what culling and depth sorting test.
#pragma once
#include <cmath>

#include "platform/engine/Math.h"

namespace ZUN {

class CBoundingSphere {
public:
    CBoundingSphere() = default;
    CBoundingSphere(const GVector3& centre, float radius) : m_centre(centre), m_radius(radius) {}

    const GVector3& GetCenter() const { return m_centre; }
    float GetRadius() const { return m_radius; }
    void Set(const GVector3& centre, float radius)
    {
        m_centre = centre;
        m_radius = radius;
    }
    // Centre 0 and radius 0: nothing has been put in it.
    bool IsEmpty() const { return m_radius <= 0.0f && m_centre.Equals(GVector3::ZERO); }

    // Becomes the smallest sphere holding both; an empty sphere is taken as nothing.
    void Grow(const CBoundingSphere& other)
    {
        if (other.IsEmpty()) return;
        if (IsEmpty()) {
            *this = other;
            return;
        }
        GVector3 d;
        other.m_centre.Subtract(d, m_centre);
        const float distance = d.Length();
        if (distance + other.m_radius <= m_radius) return;
        if (distance + m_radius <= other.m_radius) {
            *this = other;
            return;
        }
        const float radius = 0.5f * (distance + m_radius + other.m_radius);
        // The new centre lies on the line between the two, `radius` from the far side of this.
        const float t = (radius - m_radius) / distance;
        m_centre.Set(m_centre.x + d.x * t, m_centre.y + d.y * t, m_centre.z + d.z * t);
        m_radius = radius;
    }

private:
    GVector3 m_centre;
    float m_radius = 0.0f;
};

} // namespace ZUN
