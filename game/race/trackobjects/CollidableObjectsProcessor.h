// A processor of track objects: it takes the objects the collidable-object manager offers,
// gives some of them physics bodies, steps them, and records and restores them for replays
// and rewind. The spline processors pool their bodies in a window along the track.
#pragma once
#include <cstdint>

#include "game/race/trackobjects/PoolSlot.h"
#include "game/race/trackobjects/ProcessorObserver.h"
#include "game/race/trackobjects/SortedIdSet.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"

namespace NET {
class BitStream;
}
namespace Physics {
class CollisionShape;
class World;
} // namespace Physics
class CDeformableCollidableObj3d;
class CollidableObjectPropertyMap;
class CXR_CurveFollower;

class CollidableObjectsProcessor {
public:
    // Kinds of pooled shapes: boxes (also for convex hulls and unknown types), spheres,
    // capsules.
    // Values of "collisionShapeType" (any other is a box).
    static constexpr int kShapeSphere = 2;
    static constexpr int kShapeMesh = 4;
    static constexpr int kShapeConvexHull = 8;
    static constexpr int kShapeCapsule = 16;
    enum ShapeKind { kBoxShapes = 0, kSphereShapes = 1, kCapsuleShapes = 2, kShapeKinds = 3 };
    // The pooled kind of a collision shape type; -1 for a mesh.
    static int ShapeKindOf(int collisionShapeType);
    // Neither a mesh nor a convex hull: the object uses a pooled primitive shape.
    static bool IsPrimitive(int collisionShapeType);

    struct RestoredTransform {
        uint32_t id = 0;
        ZUN::GVector3 position;
        ZUN::GQuaternion rotation = ZUN::GQuaternion::IDENTITY;
    };
    struct RestoredState {
        uint32_t id = 0;
        ZUN::GVector3 position;
        ZUN::GQuaternion rotation = ZUN::GQuaternion::IDENTITY;
        ZUN::GVector3 angularVelocity;
        ZUN::GVector3 linearVelocity;
    };

    CollidableObjectsProcessor() = default;
    CollidableObjectsProcessor(const CollidableObjectsProcessor&) = delete;
    CollidableObjectsProcessor& operator=(const CollidableObjectsProcessor&) = delete;
    virtual ~CollidableObjectsProcessor();

    virtual void Initialize(Physics::World* world, CollidableObjectPropertyMap& properties) { m_pWorld = world; }
    virtual void AddObject(CDeformableCollidableObj3d* object, CollidableObjectPropertyMap& properties) = 0;
    virtual void Update(CollidableObjectPropertyMap& properties, const CXR_CurveFollower& follower) = 0;
    virtual void Restart(CollidableObjectPropertyMap& properties) = 0;
    virtual void ApplyRestoredObjects(CollidableObjectPropertyMap& properties) = 0;
    virtual void ApplyRestoredDynamics(CollidableObjectPropertyMap& properties) = 0;
    virtual bool CaptureDynamics(NET::BitStream& stream) = 0;
    virtual bool RestoreDynamics(NET::BitStream& stream) = 0;
    virtual void CaptureGraphics(NET::BitStream& stream) = 0;
    virtual void RestoreGraphics(NET::BitStream& stream) = 0;
    virtual void InterpolateGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward, bool rewindEffect) = 0;
    virtual void CaptureObjects(NET::BitStream& stream) = 0;
    virtual void RestoreObjects(NET::BitStream& stream) = 0;
    virtual bool AcceptsDynamicObjects() const = 0;

    // The size and behaviour test of the manager: minDim <= size < maxDim, and the
    // processor's behaviour bits 0 or sharing one with the object's.
    bool AcceptsSizeAndBehaviour(float size, uint32_t behaviour) const;

    void SetNotify(bool notify) { m_bNotify = notify; }
    bool GetNotify() const { return m_bNotify; }
    void SetFollowedObject(void* owner) { m_pFollowedObject = owner; }
    void* GetFollowedObject() const { return m_pFollowedObject; }
    Publisher<ProcessorObserver>& GetObservers() { return m_oObservers; }
    Physics::World* GetWorld() const { return m_pWorld; }
    float GetMinDim() const { return m_fMinDim; }
    float GetMaxDim() const { return m_fMaxDim; }
    uint32_t GetBehaviourType() const { return m_uiBehaviourType; }

    size_t GetPoolSlotCount() const { return m_slots.Count(); }
    PoolSlot& GetPoolSlot(size_t i) { return m_slots[i]; }
    const PoolSlot& GetPoolSlot(size_t i) const { return m_slots[i]; }
    // How many pooled shapes of the kind were made.
    size_t GetPooledShapeCount(int kind) const { return m_shapes[kind].Count(); }

    // The sets the replay records and the graphics synchronisation share (entry ids).
    SortedIdSet& MovingSet() { return m_moving; }
    SortedIdSet& GraphicsMovedSet() { return m_graphicsMoved; }
    SortedIdSet& KeyMovedSet() { return m_keyMoved; }
    SortedIdSet& RestoredStateSet() { return m_restoredState; }
    SortedIdSet& GraphicsRecordedSet() { return m_graphicsRecorded; }
    SortedIdSet& RestoreSet() { return m_restore; }
    // The replay state a race restart or a replay run forgets; `full` also the moving,
    // key-moved and restore sets.
    void ClearReplayState(bool full);

protected:
    void NotifyActivated(size_t slot);
    void NotifyReleased(size_t slot);
    // The pooled shapes of one kind: `count` shapes of size zero made by the world.
    void CreatePooledShapes(int kind, size_t count);
    // The pooled shape of the kind for the slot, or null.
    Physics::CollisionShape* PooledShape(int kind, size_t slot) const;
    // Takes every body out of the world and frees it, and the pooled shapes.
    void ReleaseBodies();
    // The restored-state table: find, insert or replace.
    RestoredState* FindRestoredState(uint32_t id);
    void PutRestoredState(const RestoredState& state);
    RestoredTransform* FindRestoredTransform(uint32_t id);
    void PutRestoredTransform(const RestoredTransform& transform);

    Physics::World* m_pWorld = nullptr;
    void* m_pFollowedObject = nullptr;
    ZUN::CGrowableArray<Physics::CollisionShape*> m_shapes[kShapeKinds];
    ZUN::CGrowableArray<PoolSlot> m_slots;
    float m_fMinDim = 0.0f;
    float m_fMaxDim = 0.0f;
    uint32_t m_uiBehaviourType = 0;
    bool m_bNotify = false;
    SortedIdSet m_moving;
    SortedIdSet m_graphicsMoved;
    SortedIdSet m_keyMoved;
    SortedIdSet m_restoredState;
    SortedIdSet m_graphicsRecorded;
    SortedIdSet m_restore;
    ZUN::CGrowableArray<RestoredTransform> m_restoredTransforms; // sorted by id
    ZUN::CGrowableArray<RestoredState> m_restoredStates;         // sorted by id
    PublisherHelper<ProcessorObserver> m_oObservers{8};
};
