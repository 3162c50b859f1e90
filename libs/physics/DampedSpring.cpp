// Spring and damper between two frames (driver body and head).
#include "libs/physics/DampedSpring.h"

#include <cmath>

#include "libs/physics/FrameAxes.h"

namespace Physics {

ZUN_METADATA_DEFINE(DampedSpring, "Physics::DampedSpring")
{
    c.Member("m_springStiffness", &DampedSpring::m_springStiffness);
    c.Member("m_dampingCoefficients", &DampedSpring::m_dampingCoefficients);
    c.Member("m_damperLinearity", &DampedSpring::m_damperLinearity);
    c.Member("m_lastGeneratedForceToA", &DampedSpring::m_lastGeneratedForceToA);
}

DampedSpring::DampedSpring(const ZUN::GVector3& stiffness, const ZUN::GVector3& dampingCoefficients,
                           float damperLinearity)
    : m_springStiffness(stiffness), m_dampingCoefficients(dampingCoefficients),
      m_damperLinearity(damperLinearity)
{
}

ZUN::GVector3 DampedSpring::ComputeForce()
{
    if (!m_pMovingFrame || !m_pReferenceFrame) return ZUN::GVector3::ZERO;
    const CReference& a = *m_pMovingFrame;
    const CReference& b = *m_pReferenceFrame;
    const ZUN::GVector3 bx = FrameRight(b), by = FrameUp(b), bz = FrameForward(b);

    // The offset is measured along B's axes, because stiffness is given per axis of B; the
    // products are then put together again in world axes.
    const ZUN::GVector3 local = b.WorldToLocal(a.m_vPos - b.m_vPos);
    const ZUN::GVector3 spring = bz * (m_springStiffness.z * local.z) + by * (m_springStiffness.y * local.y) +
                                 bx * (m_springStiffness.x * local.x);
    // Negated so that the force points back to B's origin: with stiffness 1000 on y and A 0.02
    // above, it is 20 downward.
    m_lastGeneratedForceToA = -spring;

    const ZUN::GVector3 relative = a.m_vSpeed - b.m_vSpeed;
    const float speed = relative.Length();
    // The limit also keeps the division by speed away from zero.
    if (speed > kMinDampedSpeed) {
        // A vector against the motion with length speed^linearity: at 4 m/s, linearity 0.5 gives
        // length 2 and linearity 1 gives 4. The power is taken of the whole speed, so unless
        // linearity is 1, movement along one axis changes the damping on the others.
        const ZUN::GVector3 opposing = relative * (-std::pow(speed, m_damperLinearity) / speed);
        // Each axis of B has its own coefficient, so the result need not point exactly against the
        // motion.
        m_lastGeneratedForceToA += bx * (opposing.Dot(bx) * m_dampingCoefficients.x) +
                                   by * (opposing.Dot(by) * m_dampingCoefficients.y) +
                                   bz * (opposing.Dot(bz) * m_dampingCoefficients.z);
    }
    return m_lastGeneratedForceToA;
}

} // namespace Physics
