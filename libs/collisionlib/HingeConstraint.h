// A hinge between two bodies, with angle limits and an optional motor (hinged body panels).
#pragma once
#include "libs/collisionlib/Constraint.h"

namespace Physics {

class BulletObject;
struct HingeConstraintProperties;

class HingeConstraint : public Constraint {
public:
    using Constraint::Constraint;
    // Null when memory could not be had.
    static HingeConstraint* Create(BulletObject& a, BulletObject& b, const HingeConstraintProperties& properties);

    float GetAngle() const override;
    int GetLimitSide() const override;
    float GetMotorTargetVelocity() const override;
    float GetMaxMotorImpulse() const override;
    // Both setters switch the motor on with the other setting kept.
    void SetMotorTargetVelocity(float velocity) override;
    void SetMaxMotorImpulse(float impulse) override;
};

} // namespace Physics
