// A joint with six degrees of freedom and a spring on each axis that has a stiffness (the
// rider's ball on the chassis, springy body panels). It has no angle and no motor.
#pragma once
#include "libs/collisionlib/Constraint.h"

namespace Physics {

class BulletObject;
struct SpringConstraintProperties;

class SpringConstraint : public Constraint {
public:
    using Constraint::Constraint;
    // Null when memory could not be had.
    static SpringConstraint* Create(BulletObject& a, BulletObject& b, const SpringConstraintProperties& properties);

    void SetMotorTargetVelocity(float) override {}
    void SetMaxMotorImpulse(float) override {}
};

} // namespace Physics
