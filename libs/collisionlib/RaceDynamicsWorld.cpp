// The race's dynamics world: Bullet's predictive contacts on the transforms the unconstrained
// motion predicted.
#include "libs/collisionlib/RaceDynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {

// Bullet's sweep of a moving body for its predictive contact: the closest hit of a body that
// is not the mover itself, that both the filters and the dispatcher let collide and respond,
// moving into it by more than the allowed penetration.
class NotMeSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    NotMeSweep(btCollisionObject* me, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairCache,
               btDispatcher* dispatcher)
        : btCollisionWorld::ClosestConvexResultCallback(from, to), m_poMe(me), m_poPairCache(pairCache),
          m_poDispatcher(dispatcher)
    {
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitCollisionObject == m_poMe) return 1.0f;
        if (!result.m_hitCollisionObject->hasContactResponse()) return 1.0f;
        // The body hit is taken as still: the motion relative to it is the sweep's own.
        const btVector3 relativeVelocity = m_convexToWorld - m_convexFromWorld;
        // A motion away from the contact normal (or into a slight penetration) has no impact.
        if (result.m_hitNormalLocal.dot(relativeVelocity) >= -m_fAllowedPenetration) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (proxy->m_clientObject == m_poMe) return false;
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        if (m_poPairCache->getOverlapFilterCallback() &&
            !m_poPairCache->needsBroadphaseCollision(proxy, m_poMe->getBroadphaseHandle()))
            return false;
        const btCollisionObject* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!m_poDispatcher->needsCollision(m_poMe, other)) return false;
        return m_poDispatcher->needsResponse(m_poMe, other);
    }

    btScalar m_fAllowedPenetration = 0.0f;

private:
    btCollisionObject* m_poMe;
    btOverlappingPairCache* m_poPairCache;
    btDispatcher* m_poDispatcher;
};

} // namespace

btRaceDynamicsWorld::btRaceDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
}

void btRaceDynamicsWorld::createPredictiveContacts(btScalar)
{
    releasePredictiveContacts();
    const btDispatcherInfo& info = getDispatchInfo();
    const int count = m_nonStaticRigidBodies.size();
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (!info.m_useContinuous || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        // The transform the unconstrained motion predicted a moment before, from the same pose,
        // velocities and step.
        const btTransform& predicted = body->getInterpolationWorldTransform();
        const btTransform& pose = body->getWorldTransform();
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        const btScalar squareMotion = (predicted.getOrigin() - pose.getOrigin()).length2();
        if (!threshold || !(threshold < squareMotion) || !body->getCollisionShape()->isConvex()) continue;

        NotMeSweep sweep(body, pose.getOrigin(), predicted.getOrigin(), getBroadphase()->getOverlappingPairCache(),
                         getDispatcher());
        btSphereShape sphere(body->getCcdSweptSphereRadius());
        sweep.m_fAllowedPenetration = info.m_allowedCcdPenetration;
        sweep.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
        sweep.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
        btTransform to = predicted;
        to.setBasis(pose.getBasis());
        convexSweepTest(&sphere, pose, to, sweep);
        if (!sweep.hasHit() || !(sweep.m_closestHitFraction < 1.f)) continue;

        const btVector3 distVec = (predicted.getOrigin() - pose.getOrigin()) * sweep.m_closestHitFraction;
        const btScalar distance = distVec.dot(-sweep.m_hitNormalWorld);
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, sweep.m_hitCollisionObject);
        m_predictiveManifolds.push_back(manifold);
        const btVector3 worldPointB = pose.getOrigin() + distVec;
        const btVector3 localPointB = sweep.m_hitCollisionObject->getWorldTransform().inverse() * worldPointB;
        btManifoldPoint point(btVector3(0, 0, 0), localPointB, sweep.m_hitNormalWorld, distance);
        const int index = manifold->addManifoldPoint(point, true);
        btManifoldPoint& added = manifold->getContactPoint(index);
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = gCalculateCombinedFrictionCallback(body, sweep.m_hitCollisionObject);
        added.m_positionWorldOnA = pose.getOrigin();
        added.m_positionWorldOnB = worldPointB;
    }
}
