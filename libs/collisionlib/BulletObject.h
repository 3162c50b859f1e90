// A body of the Bullet world: one rigid body, the motion state that places its owner's
// graphic object, and the record that ties it to its terrain follower, owner and material.
#pragma once
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/PhysicsBodyRecord.h"
#include "libs/collisionlib/PhysicsObject.h"

class btCollisionObject;
class btRigidBody;

namespace CollisionLib {
class Terrain;
}

namespace Physics {

class MotionState;

class BulletObject : public Object {
public:
    // Without a terrain the body has no follower (and no surface answers).
    BulletObject(CollisionLib::Terrain* terrain, CIReference* referenceFrame);
    ~BulletObject() override;

    // Builds the rigid body; false when memory could not be had.
    bool Create(const ObjectProperties& properties);

    ZUN::GMatrix GetGraphicMatrix() const override;
    void GetPose(ZUN::GVector3& o_position, ZUN::GQuaternion& o_rotation) const override;
    void GetLinearVelocity(ZUN::GVector3& o_velocity) const override;
    void GetAngularVelocity(ZUN::GVector3& o_velocity) const override;
    void* GetUserData() const override { return m_oRecord.userData; }
    void GetLocalBounds(ZUN::GVector3& o_min, ZUN::GVector3& o_max) const override;
    float GetContactMargin() const override;
    void GetSurfaceNormal(ZUN::GVector3& o_normal) const override;
    void GetFollowerPosition(ZUN::GVector3& o_position) const override;
    int GetSurfaceTriangle() const override;
    ZUN::GVector3 GetGraphicOffset() const override;
    float GetInverseMass() const override;
    void ApplyPropertiesWithOffset(const ObjectProperties& properties, const ZUN::GVector3& offset) override;
    void ApplyProperties(const ObjectProperties& properties) override;
    void Teleport(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation) override;
    void SetGraphicPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation) override;
    void SetUserData(void* data) override { m_oRecord.userData = data; }
    void SetGraphicOffset(const ZUN::GVector3& offset) override;
    void SetLinearVelocity(const ZUN::GVector3& v) override;
    void SetAngularVelocity(const ZUN::GVector3& w) override;
    void SetLinearDamping(float d) override;
    void SetAngularDamping(float d) override;
    void MakeDynamic() override;
    void MakeKinematic() override;
    void SetGravity(const ZUN::GVector3& g) override;
    void SetSurfaceTriangle(int index) override;
    void CopyFollowerFrom(const Object& other) override;
    bool HasSurfaceTriangle() const override { return m_oRecord.triangleIndex != -1; }
    void PullReferenceFrame() override;
    void PushReferenceFrame() override;
    void ApplyReferenceForces() override;
    void Activate() override;
    void ResetBody() override;
    void ChangeShape(CollisionShape* shape, const ZUN::GVector3& size) override;
    void Resize(const ZUN::GVector3& size) override;
    void SetBroadphaseGroup(int group) override;
    void SetBroadphaseMask(int mask) override;
    int GetBroadphaseGroup() const override;
    int GetBroadphaseMask() const override;
    bool IsStatic() const override;
    bool IsKinematic() const override;
    bool IsActive() const override;
    void AllowSleep() override;
    void ApplyCentralForce(const ZUN::GVector3& f) override;

    btRigidBody* GetBody() const { return m_poBody.get(); }
    const BodyRecord& GetRecord() const { return m_oRecord; }
    CollisionLib::TerrainFollower* GetFollower() const { return m_oRecord.follower; }
    const CollisionLib::MaterialEntry* GetMaterial() const { return m_oRecord.material; }
    // The one way from a game body, or a Bullet body, to the Bullet object behind it: null
    // for a body of another kind (a base object of a world without dynamics, a ragdoll bone,
    // the terrain) rather than a guess.
    static BulletObject* From(Object* object);
    static const BulletObject* From(const Object* object);
    static BulletObject* FromBody(const btCollisionObject* body);
    // The record behind a Bullet body's user pointer, when the body is one of ours: only
    // bodies marked by Create carry one.
    static BodyRecord* RecordOf(const btCollisionObject* body);

private:
    void ComputeInertia(const ObjectProperties& properties, float mass, ZUN::GVector3& o_inertia) const;
    void PlaceFollower();
    void UpdateMassFromShape();

    // The body uses the motion state, so it is declared after it and goes first.
    BulletPtr<MotionState> m_poMotionState;
    BulletPtr<btRigidBody> m_poBody;
    BodyRecord m_oRecord;
    ZUN::GVector3 m_vLastForce;
    ZUN::GVector3 m_vLastTorque;
};

} // namespace Physics
