// Bullet's discrete dynamics world as the race steps it: the same pipeline and arithmetic,
// with the predicted motion of the substep made once per body instead of twice.
#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

class btRaceDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    btRaceDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                        btCollisionConfiguration* configuration);

protected:
    // Bullet's predictive contacts. Bullet predicts each moving body's transform here from
    // the same pose, velocities and step it predicted it from a moment before (the
    // interpolation transform of the unconstrained motion), only to see whether the body
    // moves far enough for a sweep. That transform is read back for the test; a body that
    // moves far enough goes through Bullet's own sweep and contact, in the bodies' order.
    void createPredictiveContacts(btScalar timeStep) override;
};
