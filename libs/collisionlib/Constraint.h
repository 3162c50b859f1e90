// A joint between two bodies of the physics world; it owns its Bullet constraint. The
// owner removes it from the world before deleting it.
#pragma once

class btTypedConstraint;

namespace Physics {

class Constraint {
public:
    explicit Constraint(btTypedConstraint* constraint) : bulletConstraint(constraint) {}
    Constraint(const Constraint&) = delete;
    Constraint& operator=(const Constraint&) = delete;
    virtual ~Constraint();

    virtual float GetAngle() const { return 0.0f; }
    // 0 when no limit is being solved, otherwise the side of the limit (1 or -1).
    virtual int GetLimitSide() const { return 0; }
    virtual float GetMotorTargetVelocity() const { return 0.0f; }
    virtual float GetMaxMotorImpulse() const { return 0.0f; }
    virtual void SetMotorTargetVelocity(float velocity) = 0;
    virtual void SetMaxMotorImpulse(float impulse) = 0;

    btTypedConstraint* bulletConstraint;
};

} // namespace Physics
