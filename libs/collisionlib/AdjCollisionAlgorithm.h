// The contacts between a body and the track terrain. Instead of searching triangles it
// moves the body's own terrain follower with the body and tests the few points that matter
// for its shape (a sphere's centre, a capsule's end centres, a polyhedron's vertices), with
// the drivable area's borders acting as walls; other shapes collide with the one triangle
// under them. Height-map terrains are sampled directly.
#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

#include <new>

class btPersistentManifold;
class CXR_AdjMapFollower;

namespace CollisionLib {
class GridTerrain;
}

class btAdjCollisionAlgorithm : public btActivatingCollisionAlgorithm {
public:
    btAdjCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1);
    ~btAdjCollisionAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    // No continuous collision with the terrain.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    void AddContact(btManifoldResult* result, const btVector3& normal, const btVector3& point, btScalar depth,
                    int surfaceIndex);
    // A vertical wall through (wallX, wallZ) facing along the horizontal normal, touched by
    // the point at the point's height.
    void WallContact(btManifoldResult* result, const btVector3& normal, btScalar wallX, btScalar wallZ,
                     const btVector3& point, int surfaceIndex);
    // The border a follower stopped at, as a wall.
    void BorderContact(btManifoldResult* result, const CXR_AdjMapFollower& follower, const btVector3& point);
    // A sphere against ground of the given normal standing at the height under its centre.
    void GroundSphereContact(btManifoldResult* result, const btVector3& normal, btScalar groundHeight,
                             const btVector3& centre, btScalar radius, int surfaceIndex);
    void ProcessAdjacencyMap(const btCollisionObjectWrapper* convex, const btCollisionObjectWrapper* terrain,
                             const btDispatcherInfo& dispatchInfo, btManifoldResult* result);
    void ProcessHeightMap(const btCollisionObjectWrapper* convex, const btCollisionObjectWrapper* terrainWrap,
                          const CollisionLib::GridTerrain& grid, btManifoldResult* result);
    void SphereContact(btManifoldResult* result, CXR_AdjMapFollower& follower, bool border, const btVector3& centre,
                       btScalar radius);
    void PolyhedronContacts(btManifoldResult* result, const CXR_AdjMapFollower& follower, bool border,
                            const btCollisionObjectWrapper* convex);
    void TriangleContacts(btManifoldResult* result, const CXR_AdjMapFollower& follower,
                          const btCollisionObjectWrapper* convex, const btCollisionObjectWrapper* terrain,
                          const btDispatcherInfo& dispatchInfo);

    bool m_bSwapped;
    btPersistentManifold* m_manifold = nullptr;
};
