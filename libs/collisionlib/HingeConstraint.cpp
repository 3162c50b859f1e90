// The hinge joint over Bullet's hinge constraint.
#include "libs/collisionlib/HingeConstraint.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/ConstraintProperties.h"

namespace Physics {

namespace {

// The hinge limit's response: Bullet's usual softness, bias and relaxation.
constexpr float kLimitSoftness = 0.9f;
constexpr float kLimitBias = 0.3f;
constexpr float kLimitRelaxation = 1.0f;

// Checks Bullet's own type tag before the static cast. A null pointer or a constraint of another
// kind comes back as null, which makes the getters below answer 0 and the setters do nothing.
btHingeConstraint* AsHinge(btTypedConstraint* c)
{
    return c && c->getConstraintType() == HINGE_CONSTRAINT_TYPE ? static_cast<btHingeConstraint*>(c) : nullptr;
}

} // namespace

HingeConstraint* HingeConstraint::Create(BulletObject& a, BulletObject& b, const HingeConstraintProperties& p)
{
    // Pivots and axes are each given in their own body's local space. The closing false leaves
    // body B's frame as the reference, which fixes the sign of the angle.
    auto* hinge = BulletNew<btHingeConstraint>(*a.GetBody(), *b.GetBody(), ToBt(p.pivotInA), ToBt(p.pivotInB),
                                               ToBt(p.axisInA), ToBt(p.axisInB), false);
    if (!hinge) return nullptr;
    // Bullet takes the limits in radians. A minimum above the maximum leaves the hinge free, and
    // equal values lock it.
    hinge->setLimit(p.minLimit, p.maxLimit, kLimitSoftness, kLimitBias, kLimitRelaxation);
    // With a positive impulse the motor starts at target velocity 0, so it resists turning until
    // SetMotorTargetVelocity gives it a speed.
    if (p.maxMotorImpulse > 0.0f) hinge->enableAngularMotor(true, 0, p.maxMotorImpulse);
    return MemNewOwning<HingeConstraint>(hinge);
}

float HingeConstraint::GetAngle() const
{
    btHingeConstraint* h = AsHinge(bulletConstraint);
    return h ? float(h->getHingeAngle()) : 0.0f;
}

int HingeConstraint::GetLimitSide() const
{
    btHingeConstraint* h = AsHinge(bulletConstraint);
    if (!h || !h->getSolveLimit()) return 0;
    // The sign comes from the solver's latest limit test, not from the current pose: 1 at the
    // lower limit, -1 at the upper.
    btScalar sign = h->getLimitSign();
    return sign > 0 ? 1 : sign < 0 ? -1 : 0;
}

float HingeConstraint::GetMotorTargetVelocity() const
{
    btHingeConstraint* h = AsHinge(bulletConstraint);
    return h ? float(h->getMotorTargetVelocity()) : 0.0f;
}

float HingeConstraint::GetMaxMotorImpulse() const
{
    btHingeConstraint* h = AsHinge(bulletConstraint);
    return h ? float(h->getMaxMotorImpulse()) : 0.0f;
}

void HingeConstraint::SetMotorTargetVelocity(float velocity)
{
    // enableAngularMotor overwrites flag, velocity and impulse together, so the stored impulse is
    // read back and passed again.
    if (btHingeConstraint* h = AsHinge(bulletConstraint)) h->enableAngularMotor(true, velocity, h->getMaxMotorImpulse());
}

void HingeConstraint::SetMaxMotorImpulse(float impulse)
{
    if (btHingeConstraint* h = AsHinge(bulletConstraint))
        h->enableAngularMotor(true, h->getMotorTargetVelocity(), impulse);
}

} // namespace Physics
