// Joints between two bodies: the base owns the Bullet constraint.
#include "libs/collisionlib/Constraint.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "libs/collisionlib/BulletConvert.h"

namespace Physics {

Constraint::~Constraint() { BulletDelete(bulletConstraint); }

} // namespace Physics
