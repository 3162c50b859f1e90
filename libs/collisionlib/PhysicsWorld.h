// The rigid-body world of one race: vehicles' chassis, rider bodies, detachable parts, track
// objects and the track terrain, joined by constraints, answering ray and placement queries.
// The base class is a world without dynamics; `Physics::BulletWorld` simulates.
#pragma once
#include <cstdint>

#include "libs/collisionlib/MaterialPhysics.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/collisionlib/Wind.h"
#include "platform/engine/Math.h"

class CIReference;

namespace CollisionLib {
class Terrain;
struct MaterialEntry;
} // namespace CollisionLib

namespace Physics {

class Object;
class CollisionShape;
class Constraint;
struct ObjectProperties;
struct CollisionShapeProperties;
struct ConstraintProperties;
struct TerrainProperties;
struct WorldData;
class WorldDataPart;

// Broadphase bits of the filters: Bullet's own default and static groups, and the group
// of vehicle chassis.
constexpr int kDefaultGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kChassisGroup = 256;

class World {
public:
    static constexpr float kGravity = 9.81f;

    explicit World(WorldData* data);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    virtual ~World();

    virtual void Reserved1(int) {}
    // Resets the terrain follower of every body in the world.
    virtual void ResetTerrainFollowers() {}
    // Advances the world by exactly the fixed step.
    virtual void Step() { StepFor(m_fFixedStep); }
    // Advances the world by one step of that length: the vehicles' stepper takes a race
    // step in substeps, and the world moves the chassis it carries once in each.
    virtual void StepFor(float seconds) {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // Adds a body; with registerForReports its contacts are reported to its listeners.
    virtual void AddObject(Object* object, bool registerForReports, int reserved) {}
    virtual void RemoveObject(Object* object) {}
    // Adds a joint; the two bodies it links no longer collide with each other.
    virtual void AddConstraint(Constraint* constraint) {}
    virtual void RemoveConstraint(Constraint* constraint) {}
    // The track's ground becomes a static body; bodies made later follow this terrain.
    virtual void SetTerrain(CollisionLib::Terrain* terrain) {}
    virtual void RemoveTerrain(CollisionLib::Terrain* terrain) {}
    // A new body (not yet in the world), owned by the caller; null when it cannot be made.
    virtual Object* CreateObject(const ObjectProperties& properties, CIReference* referenceFrame);
    virtual CollisionShape* CreateCollisionShape(const CollisionShapeProperties& properties) { return nullptr; }
    virtual Constraint* CreateConstraint(Object* objectA, Object* objectB, const ConstraintProperties& properties)
    {
        return nullptr;
    }
    // A ray query whose mask shares a bit with the exclusion mask is refused.
    virtual void SetQueryExclusionMask(int mask) { m_iQueryExclusionMask = mask; }
    virtual int GetQueryExclusionMask() const { return m_iQueryExclusionMask; }
    // First hit of the segment among the bodies the mask selects (0: static and kinematic
    // bodies, the terrain among them); the outputs are untouched when nothing is hit.
    virtual bool RayTest(const ZUN::GVector3& from, const ZUN::GVector3& to, ZUN::GVector3& o_point,
                         ZUN::GVector3& o_normal, int mask)
    {
        return false;
    }
    // Whether the body, placed at the position with the given axes, would touch something.
    // The body is back at its pose afterwards.
    virtual bool IsPlaceOccupied(Object* object, const ZUN::GVector3& position, float radius,
                                 const ZUN::GVector3& forward, const ZUN::GVector3& side, const ZUN::GVector3& up)
    {
        return false;
    }

    // Ragdolls, addressed by the index CreateRagdoll returns; bodies and bindings by their
    // index in the ragdoll.
    virtual int CreateRagdoll(void* owner) { return -1; }
    virtual void AddRagdollBinding(int ragdoll, const char* name, const ZUN::GMatrix& matrix,
                                   const ZUN::GVector3& offset)
    {
    }
    virtual void ReservedRagdollOp(int ragdoll, const ZUN::GVector3 (&pose)[5]) {}
    virtual int FindRagdollBinding(int ragdoll, const char* name) const { return -1; }
    virtual int FindRagdollBody(int ragdoll, const char* boneName) const { return -1; }
    virtual void GetRagdollBodyMatrix(int ragdoll, int body, ZUN::GMatrix& o_matrix) const {}
    virtual void SetRagdollBodyMatrix(int ragdoll, int body, const ZUN::GMatrix& matrix) {}
    virtual void AddRagdollBody(int ragdoll, int body) {}
    virtual void RemoveRagdollBody(int ragdoll, int body) {}
    virtual void AddRagdollConstraints(int ragdoll) {}
    virtual void RemoveRagdollConstraints(int ragdoll) {}
    virtual void SetRagdollBindingMatrix(int ragdoll, int binding, const ZUN::GMatrix& matrix) {}
    virtual void ApplyRagdollForce(int ragdoll, int body, const ZUN::GVector3& force) {}
    virtual void SetRagdollBodyVelocity(int ragdoll, int body, const ZUN::GVector3& velocity) {}
    virtual void LoadRagdollData(int ragdoll, int reserved) {}
    virtual void CollectRagdollConstraints(int ragdoll) {}

    void SubscribeObserver(SubscriberHelper<WorldObserver>* subscriber) { subscriber->SetPublisher(&m_oObservers); }
    // The friction and restitution of a catalogue material; null without physics data or for
    // a material outside the catalogue's 64 slots.
    const MaterialPhysicsProperties* GetMaterialPhysics(const CollisionLib::MaterialEntry* material) const;

    float GetGravity() const { return m_fGravity; }
    float GetFixedStep() const { return m_fFixedStep; }
    void SetFixedStep(float step) { m_fFixedStep = step; }
    bool IsStepEnabled() const { return m_bStepEnabled; }
    void SetStepEnabled(bool enabled) { m_bStepEnabled = enabled; }
    bool IsDynamicsEnabled() const { return m_bDynamicsEnabled; }
    void SetDynamicsEnabled(bool enabled) { m_bDynamicsEnabled = enabled; }
    WorldData* GetWorldData() const { return m_poPhysicsData; }
    // The first terrain record bound to a catalogue material: wheels use it until their
    // contact patch finds a surface.
    TerrainProperties* GetDefaultTerrain() const { return m_poDefaultTerrain; }
    WorldDataPart* GetTyreCatalogues() const { return m_poTyreCatalogues; }
    Wind& GetWind() { return m_oWind; }
    // The world's flag word; bit 0x80 is set while the track holds no ramp object.
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t flags) { m_uiFlags = flags; }
    // Advances the wind by dt seconds; the physics driver calls it once per fixed step,
    // after every vehicle's post-step.
    void UpdateWind(float dt) { m_oWind.Advance(dt); }

protected:
    void NotifyObjectActivated(Object* object) { m_oObservers.NotifyAll(&WorldObserver::OnObjectActivated, object); }

    float m_fGravity = kGravity;
    float m_fFixedStep = 0.0f;
    bool m_bStepEnabled = false;
    bool m_bDynamicsEnabled = false;
    WorldData* m_poPhysicsData;
    TerrainProperties* m_poDefaultTerrain = nullptr;
    MaterialPhysicsProperties* m_poMaterialPhysics = nullptr;
    WorldDataPart* m_poTyreCatalogues = nullptr;
    Wind m_oWind;
    PublisherHelper<WorldObserver> m_oObservers{8};
    int m_iQueryExclusionMask = 0;
    uint32_t m_uiFlags = 0;
};

} // namespace Physics
