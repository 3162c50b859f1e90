// The race's physics world on Bullet: integration and contact solving by Bullet's discrete
// dynamics world; the program adds the terrain collision, per-material friction on terrain
// contacts, contact reports to the bodies' listeners, the release of resting objects hit
// hard enough, and the synchronisation of driven bodies with their owners' frames.
#pragma once
#include <utility>

#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldBuilder.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btIDebugDraw;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTerrainMeshShape;
class btAdjCollisionConfiguration;

namespace Physics {

class BulletObject;
class Ragdoll;

// Ownership of a body held in a dynamics world: it leaves that world before it goes.
struct WorldBodyDeleter {
    btDiscreteDynamicsWorld* world = nullptr;
    void operator()(btRigidBody* body) const;
};

class BulletWorld : public World {
public:
    // Pool sizes of the start-up configuration: manifolds and collision algorithms.
    static constexpr int kDefaultPoolSize = 450;

    class Builder;

    BulletWorld(WorldData* data, int collisionAlgorithmPoolSize, int persistentManifoldPoolSize);
    ~BulletWorld() override;

    // Whether every Bullet object could be built; a world that is not ready must not be used.
    bool IsReady() const { return m_poDynamicsWorld != nullptr; }

    void ResetTerrainFollowers() override;
    void StepFor(float seconds) override;
    void AddObject(Object* object, bool registerForReports, int reserved) override;
    void RemoveObject(Object* object) override;
    void AddConstraint(Constraint* constraint) override;
    void RemoveConstraint(Constraint* constraint) override;
    void SetTerrain(CollisionLib::Terrain* terrain) override;
    void RemoveTerrain(CollisionLib::Terrain* terrain) override;
    Object* CreateObject(const ObjectProperties& properties, CIReference* referenceFrame) override;
    CollisionShape* CreateCollisionShape(const CollisionShapeProperties& properties) override;
    Constraint* CreateConstraint(Object* objectA, Object* objectB, const ConstraintProperties& properties) override;
    bool RayTest(const ZUN::GVector3& from, const ZUN::GVector3& to, ZUN::GVector3& o_point, ZUN::GVector3& o_normal,
                 int mask) override;
    bool IsPlaceOccupied(Object* object, const ZUN::GVector3& position, float radius, const ZUN::GVector3& forward,
                         const ZUN::GVector3& side, const ZUN::GVector3& up) override;

    int CreateRagdoll(void* owner) override;
    void AddRagdollBinding(int ragdoll, const char* name, const ZUN::GMatrix& matrix,
                           const ZUN::GVector3& offset) override;
    int FindRagdollBinding(int ragdoll, const char* name) const override;
    int FindRagdollBody(int ragdoll, const char* boneName) const override;
    void GetRagdollBodyMatrix(int ragdoll, int body, ZUN::GMatrix& o_matrix) const override;
    void SetRagdollBodyMatrix(int ragdoll, int body, const ZUN::GMatrix& matrix) override;
    void AddRagdollBody(int ragdoll, int body) override;
    void RemoveRagdollBody(int ragdoll, int body) override;
    void AddRagdollConstraints(int ragdoll) override;
    void RemoveRagdollConstraints(int ragdoll) override;
    void SetRagdollBindingMatrix(int ragdoll, int binding, const ZUN::GMatrix& matrix) override;
    void ApplyRagdollForce(int ragdoll, int body, const ZUN::GVector3& force) override;
    void SetRagdollBodyVelocity(int ragdoll, int body, const ZUN::GVector3& velocity) override;
    void LoadRagdollData(int ragdoll, int reserved) override;
    void CollectRagdollConstraints(int ragdoll) override;

    // The object registered for reports under a Bullet body, or null.
    Object* FindRegisteredObject(const btCollisionObject* body) const;
    size_t GetRegisteredCount() const { return m_oBodyToObject.Count(); }
    Ragdoll* GetRagdoll(int index) const;
    int GetRagdollCount() const { return int(m_oRagdolls.Count()); }
    btDiscreteDynamicsWorld* GetDynamicsWorld() const { return m_poDynamicsWorld.get(); }
    btRigidBody* GetTerrainBody() const { return m_poTerrainBody.get(); }
    CollisionLib::Terrain* GetTerrain() const { return m_poTerrain; }
    void SetDebugDrawer(btIDebugDraw* drawer);

    // Why the last SetTerrain left the world without a terrain (empty when it took it).
    const ZUN::TString& GetTerrainError() const { return m_sTerrainError; }
    // The terrain's Bullet shape while a terrain is set.
    const btTerrainMeshShape* GetTerrainShape() const { return m_poTerrainShape.get(); }
    // Sends the contacts of the internal step just taken to the registered bodies'
    // listeners and releases resting objects hit hard enough (Bullet's tick callback).
    void ReportCollisions();

    // The world that is stepping (the process-wide Bullet callbacks work on it), or null.
    static BulletWorld* GetCurrent();
    // To be called whenever a body joins or leaves a world or a body's broadphase group or
    // mask changes: ray tests answer "no hit" at once only while no body could answer them.
    static void NoteFiltersChanged();

private:
    using Registration = std::pair<const btCollisionObject*, Object*>;

    void ReleaseOnHit(float appliedImpulse, BulletObject* object, btRigidBody* body, const btCollisionObject* hitter);
    static void ThrowOffPath(btRigidBody& body, const btCollisionObject* hitter);
    // Where the body's registration is, or would go to keep the order; o_bFound tells which.
    size_t FindRegistration(const btCollisionObject* body, bool& o_bFound) const;
    // Whether any body in the world passes the filter of a ray of the default group
    // (Bullet's own test: the body's group meets the ray's mask and the body's mask takes
    // the default group).
    bool AnyBodyTakesRays(int mask);

    ZUN::CGrowableArray<BulletObject*> m_oDrivenObjects;
    // Sorted by body address.
    ZUN::CGrowableArray<Registration> m_oBodyToObject;
    // Bullet's objects in the order they are built: each uses those above it until it goes,
    // so the members' reverse destruction is the teardown Bullet needs.
    BulletPtr<btAdjCollisionConfiguration> m_poCollisionConfiguration;
    BulletPtr<btCollisionDispatcher> m_poDispatcher;
    BulletPtr<btBroadphaseInterface> m_poBroadphase;
    BulletPtr<btSequentialImpulseConstraintSolver> m_poSolver;
    BulletPtr<btDiscreteDynamicsWorld> m_poDynamicsWorld;
    BulletPtr<btTerrainMeshShape> m_poTerrainShape;
    std::unique_ptr<btRigidBody, WorldBodyDeleter> m_poTerrainBody;
    CollisionLib::Terrain* m_poTerrain = nullptr;
    ZUN::TString m_sTerrainError;
    ZUN::CGrowableArray<Ragdoll*> m_oRagdolls;
    // The union of the groups of the bodies that take rays of the default group, valid for
    // the filter epoch, body count and world step it was gathered at (wheel rays look for
    // ramps and bridges most stages do not have: without one, no ray needs the broadphase).
    int m_iRayGroups = 0;
    bool m_bRayGroupsValid = false;
    int m_iRayGroupsBodyCount = 0;
    uint64_t m_uRayGroupsEpoch = 0;
};

class BulletWorld::Builder : public WorldBuilder {
public:
    Builder(int collisionAlgorithmPoolSize = kDefaultPoolSize, int persistentManifoldPoolSize = kDefaultPoolSize,
            btIDebugDraw* debugDrawer = nullptr)
        : m_poDebugDrawer(debugDrawer), m_iCollisionAlgorithmPoolSize(collisionAlgorithmPoolSize),
          m_iPersistentManifoldPoolSize(persistentManifoldPoolSize)
    {
    }
    World* Build(WorldData* data) override;

private:
    btIDebugDraw* m_poDebugDrawer;
    int m_iCollisionAlgorithmPoolSize;
    int m_iPersistentManifoldPoolSize;
};

} // namespace Physics
