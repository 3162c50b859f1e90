// The race's dynamics world: Bullet's predictive contacts without the second prediction of
// the bodies that do not sweep.
#include "libs/collisionlib/RaceDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

btRaceDynamicsWorld::btRaceDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
}

void btRaceDynamicsWorld::createPredictiveContacts(btScalar timeStep)
{
    releasePredictiveContacts();
    const bool continuous = getDispatchInfo().m_useContinuous;
    const int count = m_nonStaticRigidBodies.size();
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Bullet's test of a sweep, on the transform the unconstrained motion predicted: the
        // velocities and the pose are those it was predicted from, the step the same.
        if (continuous && body->isActive() && !body->isStaticOrKinematicObject()) {
            const btScalar threshold = body->getCcdSquareMotionThreshold();
            const btScalar squareMotion =
                (body->getInterpolationWorldTransform().getOrigin() - body->getWorldTransform().getOrigin()).length2();
            if (threshold && threshold < squareMotion) {
                createPredictiveContactsInternal(&body, 1, timeStep);
                continue;
            }
        }
        body->setHitFraction(1.f);
    }
}
