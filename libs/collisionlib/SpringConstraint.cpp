// The six-degree-of-freedom spring joint over Bullet's generic spring constraint.
#include "libs/collisionlib/SpringConstraint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpringConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/ConstraintProperties.h"

namespace Physics {

namespace {

// Create builds the Bullet joint from two bodies and a property set, limits first, then a spring
// for each axis with a stiffness, and wraps it in a SpringConstraint. The pose the bodies have at
// that moment becomes the springs' rest position, so they must be placed beforehand.
float Component(const ZUN::GVector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

SpringConstraint* SpringConstraint::Create(BulletObject& a, BulletObject& b, const SpringConstraintProperties& p)
{
    // The joint's axes are not used: both frames keep the bodies' orientation at the pivots.
    btTransform frameA(btQuaternion::getIdentity(), ToBt(p.pivotInA));
    btTransform frameB(btQuaternion::getIdentity(), ToBt(p.pivotInB));
    auto* spring = BulletNew<btGeneric6DofSpringConstraint>(*a.GetBody(), *b.GetBody(), frameA, frameB, true);
    if (!spring) return nullptr;
    spring->setLinearLowerLimit(ToBt(p.linearLowerLimit));
    spring->setLinearUpperLimit(ToBt(p.linearUpperLimit));
    spring->setAngularLowerLimit(ToBt(p.angularLowerLimit));
    spring->setAngularUpperLimit(ToBt(p.angularUpperLimit));
    const ZUN::GVector3* stiffness[2] = {&p.stiffness, &p.angularStiffness};
    const ZUN::GVector3* damping[2] = {&p.damp, &p.angularDamp};
    for (int i = 0; i < 6; ++i) {
        // Bullet numbers the linear axes 0..2 and the angular ones 3..5: i = 4 picks the angular
        // vectors (4 / 3 = 1) and their y (4 % 3 = 1).
        const ZUN::GVector3& k = *stiffness[i / 3];
        const ZUN::GVector3& c = *damping[i / 3];
        float ki = Component(k, i % 3);
        // Without a stiffness the axis has no spring, and its damping value is ignored.
        if (ki != 0.0f) {
            spring->enableSpring(i, true);
            spring->setStiffness(i, ki);
            spring->setDamping(i, Component(c, i % 3));
        } else {
            spring->enableSpring(i, false);
        }
    }
    spring->setEquilibriumPoint();
    return MemNewOwning<SpringConstraint>(spring);
}

} // namespace Physics
