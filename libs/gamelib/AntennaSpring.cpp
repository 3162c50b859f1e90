/*
 * Differentiates the rest tip's world position twice, once for velocity and once for acceleration,
 * and feeds the opposite of that acceleration to two independent damped springs. Their
 * displacements are laid along the body's forward and side rows, and the result is then brought
 * back to the rod's length from the base. The anchors have to be set before Reset, which places
 * them in the world, and each Step measures its motion from the pose the previous call stored.
 */
#include "libs/gamelib/AntennaSpring.h"

#include "libs/gamelib/PoseMath.h"

#include <cmath>

namespace {
using PoseMath::Row;
// position + R·local, with R the body's rotation (rows side, up, forward).
ZUN::GVector3 ToWorld(const ZUN::GVector3& position, const ZUN::GMatrix& body, const ZUN::GVector3& local)
{
    return position + Row(body, 0) * local.x + Row(body, 1) * local.y + Row(body, 2) * local.z;
}
} // namespace

void AntennaSpring::Axis::Set(float bounds, float stiffnessValue, float frictionValue)
{
    upperBound = bounds;
    lowerBound = -bounds;
    stiffness = stiffnessValue;
    friction = frictionValue;
}

void AntennaSpring::Axis::Step(float force, float dt)
{
    // A massless axis would divide by zero: it follows the force alone.
    const float inverseMass = mass != 0.0f ? 1.0f / mass : 0.0f;
    // The force is added after the division by mass, so it acts as an acceleration. With mass 2,
    // stiffness 100, displacement 0.1 and no velocity, the spring gives -10 * 0.5 = -5.
    acceleration = -(friction * velocity + stiffness * displacement) * inverseMass + force;
    // Velocity is advanced first and the displacement uses the new value, which keeps an
    // oscillating spring steadier than using the old one.
    velocity += acceleration * dt;
    displacement += velocity * dt;
    if (displacement > upperBound) {
        displacement = upperBound;
        velocity *= -0.3f;
    } else if (displacement < lowerBound) {
        displacement = lowerBound;
        velocity *= -0.3f;
    }
}

void AntennaSpring::SetAnchors(const ZUN::GVector3& base, const ZUN::GVector3& tip)
{
    m_base = base;
    m_tipLocal = tip;
    m_fRodLength = (tip - base).Length();
}

void AntennaSpring::SetMass(float mass)
{
    m_longitudinal.mass = mass;
    m_lateral.mass = mass;
}

void AntennaSpring::Reset(const ZUN::GVector3& position, const ZUN::GMatrix& body)
{
    m_baseWorld = ToWorld(position, body, m_base);
    m_restTip = m_tip = ToWorld(position, body, m_tipLocal);
    m_restTipVelocity = ZUN::GVector3{0, 0, 0};
    for (Axis* a : {&m_longitudinal, &m_lateral}) a->acceleration = a->velocity = a->displacement = 0.0f;
}

void AntennaSpring::Step(float dt, const ZUN::GVector3& position, const ZUN::GMatrix& body)
{
    const ZUN::GVector3 p0 = m_restTip;
    const ZUN::GVector3 v0 = m_restTipVelocity;
    const ZUN::GVector3 p1 = ToWorld(position, body, m_tipLocal);
    // Stored even when the motion below is ignored, so the step after a teleport measures from the
    // new place.
    m_restTip = p1;
    if (dt > 0.000001f && (p1 - p0).LengthSq() < kTeleportSq) {
        const ZUN::GVector3 v = (p1 - p0) * (1.0f / dt);
        const ZUN::GVector3 a = (v - v0) * (1.0f / dt);
        m_restTipVelocity = v;
        m_longitudinal.Step(-a.Dot(Row(body, 2)), dt);
        m_lateral.Step(-a.Dot(Row(body, 0)), dt);
    }
    m_tip = p1 + Row(body, 2) * m_longitudinal.displacement + Row(body, 0) * m_lateral.displacement;
    m_baseWorld = ToWorld(position, body, m_base);
    const ZUN::GVector3 rod = m_tip - m_baseWorld;
    const float lengthSq = rod.LengthSq();
    // A rod of length 1 stretched to 1.25 is scaled by 0.8. A nearly zero rod has no usable
    // direction, so the tip then stays where it is.
    if (lengthSq > 0.001f) m_tip = m_baseWorld + rod * (m_fRodLength / std::sqrt(lengthSq));
}
