// Bullet's discrete dynamics world as the race steps it: the same pipeline and arithmetic,
// with the predicted motion of the substep made once per body instead of twice, and the
// substep's sweeps finding the bodies they may hit without a walk of the broadphase's trees.
#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <array>

class btDbvtBroadphase;
class btSphereShape;
struct btDbvtNode;

class btRaceDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    btRaceDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                        btCollisionConfiguration* configuration);

    // Up to this many bodies in the broadphase, a sweep tests each body's box in the order the
    // broadphase's walk would reach it; beyond, it walks the broadphase as Bullet does.
    static constexpr int kMostBodiesListed = 64;

protected:
    // Bullet's predictive contacts. Bullet predicts each moving body's transform here from
    // the same pose, velocities and step it predicted it from a moment before (the
    // interpolation transform of the unconstrained motion): that transform is read back, both
    // for the test whether the body moves far enough for a sweep and for the sweep itself.
    // The sweep's filter, the contact it makes and the bodies' order are Bullet's.
    void createPredictiveContacts(btScalar timeStep) override;
    // Bullet's integration of each moving body, its motion clamped where its sweep hits.
    void integrateTransforms(btScalar timeStep) override;

private:
    // Lists the broadphase's bodies in the order its ray walk reaches them (the first tree,
    // then the second; in each, a node's second child before its first); none listed when
    // there are more than kMostBodiesListed or the broadphase is not Bullet's tree broadphase.
    void ListBodies();
    // The box about its origin that a body's swept sphere covers in a sweep keeping the basis,
    // kept by the body's place among the moving bodies.
    struct SweptBox {
        const btCollisionObject* body = nullptr;
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        btScalar radius = 0;
        btVector3 min{0, 0, 0}, max{0, 0, 0};
    };
    const SweptBox& BoxOf(int index, const btCollisionObject& body, const btSphereShape& sphere, const btMatrix3x3& basis);
    // Bullet's convex sweep of the shape from one transform to the other over the listed
    // bodies, the shape covering the box, reporting to the callback.
    void Sweep(const SweptBox& box, const btConvexShape* shape, const btTransform& from, const btTransform& to,
               ConvexResultCallback& callback) const;
    // Bullet's sweep of a moving body's swept sphere from its pose to the target keeping its
    // basis: the closest hit of a body it may collide with and moves into (false for none).
    struct SweepHit {
        btScalar fraction = 1.f;
        btVector3 normal{0, 0, 0};
        const btCollisionObject* object = nullptr;
    };
    bool SweepBody(btRigidBody& body, int index, const btVector3& target, SweepHit& o_hit);

    btDbvtBroadphase* m_poTrees = nullptr;
    std::array<const btDbvtNode*, kMostBodiesListed> m_apoListed{};
    int m_iListed = 0;
    bool m_bListed = false;
    btAlignedObjectArray<SweptBox> m_aoBoxes;
};
