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
    // interpolation transform of the unconstrained motion): that transform is read back, both
    // for the test whether the body moves far enough for a sweep and for the sweep itself.
    // The sweep's filter, the contact it makes and the bodies' order are Bullet's.
    void createPredictiveContacts(btScalar timeStep) override;
};
