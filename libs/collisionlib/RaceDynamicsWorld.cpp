// The race's dynamics world: Bullet's predictive contacts on the transforms the unconstrained
// motion predicted, and Bullet's sweeps over a list of the broadphase's few bodies.
#include "libs/collisionlib/RaceDynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include <cstring>

#include "libs/collisionlib/TerrainMeshShape.h"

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
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      m_poTrees(dynamic_cast<btDbvtBroadphase*>(broadphase))
{
}

void btRaceDynamicsWorld::ListBodies()
{
    m_iListed = 0;
    m_bListed = false;
    if (!m_poTrees || m_poTrees->m_sets[0].m_leaves + m_poTrees->m_sets[1].m_leaves > kMostBodiesListed) return;
    for (const btDbvt& tree : m_poTrees->m_sets) {
        if (!tree.m_root) continue;
        // A tree of at most kMostBodiesListed leaves is at most that deep: the walk holds one
        // node a level plus the one it stands on.
        std::array<const btDbvtNode*, kMostBodiesListed + 1> stack;
        int depth = 0;
        stack[depth++] = tree.m_root;
        while (depth > 0) {
            const btDbvtNode* node = stack[--depth];
            if (node->isinternal()) {
                stack[depth++] = node->childs[0];
                stack[depth++] = node->childs[1];
            } else {
                if (m_iListed == kMostBodiesListed) return;
                m_apoListed[m_iListed++] = node;
            }
        }
    }
    m_bListed = true;
}

const btRaceDynamicsWorld::SweptBox& btRaceDynamicsWorld::BoxOf(int index, const btCollisionObject& body,
                                                                 const btSphereShape& sphere, const btMatrix3x3& basis)
{
    if (m_aoBoxes.size() <= index) m_aoBoxes.resize(index + 1);
    SweptBox& box = m_aoBoxes[index];
    const btScalar radius = sphere.getRadius();
    // The box depends only on the sphere's radius and the basis it keeps: a body that has not
    // turned since its last sweep covers the same box.
    bool same = box.body == &body && std::memcmp(&box.radius, &radius, sizeof radius) == 0;
    for (int r = 0; same && r < 3; ++r) same = std::memcmp(box.basis[r].m_floats, basis[r].m_floats, 3 * sizeof(btScalar)) == 0;
    if (same) return box;
    // Bullet's sweep works the box out from the turn between the two transforms, which only
    // their bases give.
    const btTransform pose(basis);
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(pose, pose, 1.0f, linear, angular);
    btTransform rotation;
    rotation.setIdentity();
    rotation.setRotation(pose.getRotation());
    sphere.calculateTemporalAabb(rotation, btVector3(0, 0, 0), angular, 1.0f, box.min, box.max);
    box.body = &body;
    box.basis = basis;
    box.radius = radius;
    return box;
}

void btRaceDynamicsWorld::Sweep(const SweptBox& box, const btConvexShape* shape, const btTransform& from,
                                const btTransform& to, ConvexResultCallback& callback) const
{
    // The ray of the shape's origin, set up as Bullet's sweep sets it up for the broadphase.
    const btVector3 motion = to.getOrigin() - from.getOrigin();
    const btVector3 direction = motion.fuzzyZero() ? btVector3(0, 0, 0) : motion.normalized();
    btVector3 inverse;
    unsigned int signs[3];
    for (int k = 0; k < 3; ++k) {
        inverse[k] = direction[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[k];
        signs[k] = inverse[k] < 0.0;
    }
    const btScalar lambdaMax = direction.dot(motion);
    // A body's box that the ray crosses lies inside every box above it in the tree, which the
    // ray then crosses too: the walk reaches exactly the bodies whose own boxes it crosses, in
    // the order they are listed. Each box is grown by the shape's and tested as Bullet's ray
    // test does, each axis' entry and exit worked out from the face the ray meets first and last.
    const btVector3& origin = from.getOrigin();
    // Most bodies lie far from the sweep across the ground: the segment's box, grown by the
    // shape's and by far more than the rounding of the test below, refuses on x or z a body
    // that the test would refuse.
    auto slack = [](btScalar v) { return btScalar(1e-3) + btFabs(v) * btScalar(1e-5); };
    const btVector3& end = to.getOrigin();
    const btScalar x0 = btMin(origin.x(), end.x()) + box.min.x(), x1 = btMax(origin.x(), end.x()) + box.max.x();
    const btScalar z0 = btMin(origin.z(), end.z()) + box.min.z(), z1 = btMax(origin.z(), end.z()) + box.max.z();
    const btScalar nearX0 = x0 - slack(x0), nearX1 = x1 + slack(x1), nearZ0 = z0 - slack(z0), nearZ1 = z1 + slack(z1);
    for (int i = 0; i < m_iListed; ++i) {
        const btDbvtNode* leaf = m_apoListed[i];
        const btVector3& lo = leaf->volume.Mins();
        const btVector3& hi = leaf->volume.Maxs();
        if (hi.x() < nearX0 || lo.x() > nearX1 || hi.z() < nearZ0 || lo.z() > nearZ1) continue;
        auto entry = [&](int k) { return ((signs[k] ? hi[k] - box.min[k] : lo[k] - box.max[k]) - origin[k]) * inverse[k]; };
        auto exit = [&](int k) { return ((signs[k] ? lo[k] - box.max[k] : hi[k] - box.min[k]) - origin[k]) * inverse[k]; };
        // The test refuses a box the ray enters past its end or leaves before its start along
        // any one axis: the horizontal axes, where far bodies lie, are looked at first.
        const btScalar txmin = entry(0), txmax = exit(0);
        if (!(txmin < lambdaMax) || !(txmax > btScalar(0.f))) continue;
        const btScalar tzmin = entry(2), tzmax = exit(2);
        if (!(tzmin < lambdaMax) || !(tzmax > btScalar(0.f))) continue;
        const btScalar tymin = entry(1), tymax = exit(1);
        btScalar tmin = txmin, tmax = txmax;
        if (tmin > tymax || tymin > tmax) continue;
        if (tymin > tmin) tmin = tymin;
        if (tymax < tmax) tmax = tymax;
        if (tmin > tzmax || tzmin > tmax) continue;
        if (tzmin > tmin) tmin = tzmin;
        if (tzmax < tmax) tmax = tzmax;
        if (!(tmin < lambdaMax && tmax > btScalar(0.f))) continue;
        // A sweep that hit at its start ends there.
        if (callback.m_closestHitFraction == btScalar(0.f)) return;
        auto* object = static_cast<btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf->data)->m_clientObject);
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        // The terrain's triangles are asked for only where the sweep may reach down to them.
        const btCollisionShape* target = object->getCollisionShape();
        if (target->getShapeType() == kTerrainShapeType &&
            static_cast<const btTerrainMeshShape*>(target)->SweepMeetsNothing(*shape, from, to, object->getWorldTransform()))
            continue;
        objectQuerySingle(shape, from, to, object, target, object->getWorldTransform(), callback, 0.f);
    }
}

bool btRaceDynamicsWorld::SweepBody(btRigidBody& body, int index, const btVector3& target, SweepHit& o_hit)
{
    const btTransform& pose = body.getWorldTransform();
    NotMeSweep sweep(&body, pose.getOrigin(), target, getBroadphase()->getOverlappingPairCache(), getDispatcher());
    btSphereShape sphere(body.getCcdSweptSphereRadius());
    sweep.m_fAllowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
    sweep.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
    sweep.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
    const btTransform to(pose.getBasis(), target);
    if (m_bListed) Sweep(BoxOf(index, body, sphere, pose.getBasis()), &sphere, pose, to, sweep);
    else convexSweepTest(&sphere, pose, to, sweep);
    if (!sweep.hasHit() || !(sweep.m_closestHitFraction < 1.f)) return false;
    o_hit.fraction = sweep.m_closestHitFraction;
    o_hit.normal = sweep.m_hitNormalWorld;
    o_hit.object = sweep.m_hitCollisionObject;
    return true;
}

void btRaceDynamicsWorld::createPredictiveContacts(btScalar)
{
    releasePredictiveContacts();
    ListBodies();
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

        SweepHit hit;
        if (!SweepBody(*body, i, predicted.getOrigin(), hit)) continue;

        const btVector3 distVec = (predicted.getOrigin() - pose.getOrigin()) * hit.fraction;
        const btScalar distance = distVec.dot(-hit.normal);
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, hit.object);
        m_predictiveManifolds.push_back(manifold);
        const btVector3 worldPointB = pose.getOrigin() + distVec;
        const btVector3 localPointB = hit.object->getWorldTransform().inverse() * worldPointB;
        btManifoldPoint point(btVector3(0, 0, 0), localPointB, hit.normal, distance);
        const int index = manifold->addManifoldPoint(point, true);
        btManifoldPoint& added = manifold->getContactPoint(index);
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = gCalculateCombinedFrictionCallback(body, hit.object);
        added.m_positionWorldOnA = pose.getOrigin();
        added.m_positionWorldOnB = worldPointB;
    }
}

void btRaceDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    // Bullet's restitution of predictive contacts comes after its integration: left to it.
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    ListBodies();
    const btDispatcherInfo& info = getDispatchInfo();
    btTransform predicted;
    const int count = m_nonStaticRigidBodies.size();
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        const btTransform& pose = body->getWorldTransform();
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        const btScalar squareMotion = (predicted.getOrigin() - pose.getOrigin()).length2();
        if (info.m_useContinuous && threshold && threshold < squareMotion && body->getCollisionShape()->isConvex()) {
            SweepHit hit;
            if (SweepBody(*body, i, predicted.getOrigin(), hit)) {
                // The body moves as far as the hit.
                body->setHitFraction(hit.fraction);
                body->predictIntegratedTransform(timeStep * body->getHitFraction(), predicted);
                body->setHitFraction(0.f);
                body->proceedToTransform(predicted);
                continue;
            }
        }
        body->proceedToTransform(predicted);
    }
}
