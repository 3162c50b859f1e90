// A body of the physics world as the game sees it: its pose, velocities, surface under it,
// collision settings and contact listeners. The base answers neutrally (no body); the
// Bullet world makes `Physics::BulletObject`s.
#pragma once
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class CIReference;

namespace Physics {

struct ObjectProperties;
class CollisionShape;

class Object {
public:
    // Free bodies have no reference frame; driven bodies follow their owner's frame.
    explicit Object(CIReference* referenceFrame = nullptr);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual ZUN::GMatrix GetGraphicMatrix() const { return ZUN::GMatrix::IDENTITY; }
    virtual void GetPose(ZUN::GVector3& o_position, ZUN::GQuaternion& o_rotation) const;
    virtual void GetLinearVelocity(ZUN::GVector3& o_velocity) const { o_velocity = ZUN::GVector3::ZERO; }
    virtual void GetAngularVelocity(ZUN::GVector3& o_velocity) const { o_velocity = ZUN::GVector3::ZERO; }
    virtual void* GetUserData() const { return nullptr; }
    virtual int GetCollisionShapeType() const { return m_iCollisionShapeType; }
    virtual int GetCollisionGroupType() const { return m_iCollisionGroupType; }
    virtual int GetCollisionBehaviourType() const { return m_iCollisionBehaviourType; }
    // The shape's box in the body frame, without its collision margin.
    virtual void GetLocalBounds(ZUN::GVector3& o_min, ZUN::GVector3& o_max) const;
    // How far outside those bounds, at most, the world puts the body's contact points: they
    // lie on the shape's surface, margin included.
    virtual float GetContactMargin() const { return 0.0f; }
    virtual void GetSurfaceNormal(ZUN::GVector3& o_normal) const { o_normal = ZUN::GVector3::ZERO; }
    virtual void GetFollowerPosition(ZUN::GVector3& o_position) const { o_position = ZUN::GVector3::ZERO; }
    virtual int GetSurfaceTriangle() const { return 0; }
    virtual ZUN::GVector3 GetGraphicOffset() const { return ZUN::GVector3::ZERO; }
    virtual float GetInverseMass() const { return 0.0f; }
    virtual void ApplyPropertiesWithOffset(const ObjectProperties& properties, const ZUN::GVector3& offset);
    virtual void ApplyProperties(const ObjectProperties& properties) {}
    virtual void Teleport(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation) {}
    virtual void SetGraphicPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation) {}
    virtual void SetUserData(void* data) {}
    virtual void SetGraphicOffset(const ZUN::GVector3& offset) {}
    virtual void SetLinearVelocity(const ZUN::GVector3& v) {}
    virtual void SetAngularVelocity(const ZUN::GVector3& w) {}
    virtual void SetLinearDamping(float d) {}
    virtual void SetAngularDamping(float d) {}
    // A resting object becomes part of the simulation (released by a hit).
    virtual void MakeDynamic() {}
    virtual void MakeKinematic() {}
    virtual void SetGravity(const ZUN::GVector3& g) {}
    virtual void SetCollisionShapeType(int type) { m_iCollisionShapeType = type; }
    virtual void SetCollisionGroupType(int type) { m_iCollisionGroupType = type; }
    virtual void SetCollisionBehaviourType(int type) { m_iCollisionBehaviourType = type; }
    virtual void SetSurfaceTriangle(int index) {}
    virtual void CopyFollowerFrom(const Object& other) {}
    virtual bool HasSurfaceTriangle() const { return false; }
    // The world's synchronisation of a driven body with its owner's frame.
    virtual void PullReferenceFrame() {}
    virtual void PushReferenceFrame() {}
    virtual void ApplyReferenceForces() {}
    virtual void Activate() {}
    virtual void ResetBody() {}
    // Takes the kind of the new shape, sized from the full extents.
    virtual void ChangeShape(CollisionShape* shape, const ZUN::GVector3& size) {}
    virtual void Resize(const ZUN::GVector3& size) {}
    virtual void SetBroadphaseGroup(int group) {}
    virtual void SetBroadphaseMask(int mask) {}
    virtual int GetBroadphaseGroup() const { return 0; }
    virtual int GetBroadphaseMask() const { return 0; }
    virtual Publisher<VehicleCollisionsObserver>* GetCollisionPublisher() { return &m_oCollisionListeners; }
    virtual bool IsStatic() const { return false; }
    virtual bool IsKinematic() const { return false; }
    virtual bool IsActive() const { return false; }
    virtual void AllowSleep() {}
    virtual void ApplyCentralForce(const ZUN::GVector3& f) {}

    const ZUN::CObjectId& GetId() const { return m_oId; }
    // The scene object the body stands for (a track object's record), or null; not owned.
    ZUN::Object* GetSceneObject() const { return m_poSceneObject; }
    void SetSceneObject(ZUN::Object* object) { m_poSceneObject = object; }
    CIReference* GetReferenceFrame() const { return m_poReferenceFrame; }

protected:
    ZUN::CObjectId m_oId;
    int m_iCollisionShapeType = 0;
    int m_iCollisionGroupType = 0;
    int m_iCollisionBehaviourType = 0;
    CIReference* m_poReferenceFrame;
    ZUN::Object* m_poSceneObject = nullptr;
    CollisionPublisher m_oCollisionListeners{8};
};

} // namespace Physics
