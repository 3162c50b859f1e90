// Box limits with restitution, per axis.
#include "libs/physics/ConstrainingBox.h"

namespace Physics {

ZUN_METADATA_DEFINE(ConstrainingBox, "Physics::ConstrainingBox")
{
    c.Member("m_rangesMin", &ConstrainingBox::m_rangesMin);
    c.Member("m_rangesMax", &ConstrainingBox::m_rangesMax);
    c.Member("m_coefficientsOfRestitution", &ConstrainingBox::m_coefficientsOfRestitution);
}

void ConstrainingBox::Set(const ZUN::GVector3& min, const ZUN::GVector3& max, const ZUN::GVector3& restitution)
{
    m_rangesMin = min;
    m_rangesMax = max;
    m_coefficientsOfRestitution = restitution;
}

bool ConstrainingBox::Constrain(ZUN::GVector3& p, ZUN::GVector3& v) const
{
    // Pointers to the three components let one loop body serve every axis.
    float ZUN::GVector3::*const kAxes[] = {&ZUN::GVector3::x, &ZUN::GVector3::y, &ZUN::GVector3::z};
    bool touched = false;
    for (const auto axis : kAxes) {
        float& position = p.*axis;
        float& velocity = v.*axis;
        const float lo = m_rangesMin.*axis;
        const float hi = m_rangesMax.*axis;
        const float restitution = m_coefficientsOfRestitution.*axis;
        // The comparison includes the face itself, so a point resting on it and moving outward is
        // reflected too.
        if (position <= lo) {
            position = lo;
            // With lo -0.1, restitution 0.5, position -0.15 and velocity -2, the point ends at
            // -0.1 moving at +1. Restitution 0 stops it at the face.
            if (velocity < 0.0f) velocity = -restitution * velocity;
        } else if (position >= hi) {
            position = hi;
            if (velocity > 0.0f) velocity = -restitution * velocity;
        }
        // Tested after the clamp, so contact without any bounce also counts. An axis whose min
        // equals its max reports a touch on every call.
        if (position == lo || position == hi) touched = true;
    }
    return touched;
}

bool ConstrainingBox::IsValid() const
{
    // Equal limits pass: such an axis simply pins the point. A NaN limit fails, as its comparison
    // is false.
    return m_rangesMin.x <= m_rangesMax.x && m_rangesMin.y <= m_rangesMax.y && m_rangesMin.z <= m_rangesMax.z;
}

} // namespace Physics
