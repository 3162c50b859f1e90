// Bodies of the Bullet world.
#include "libs/collisionlib/BulletObject.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <new>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/BulletCollisionShape.h"
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsMotionState.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"

namespace Physics {

namespace {

// Marks a Bullet body whose user pointer is a body record (Bullet's user index; -1 by default).
constexpr int kBodyRecordMark = 0x52454344; // "RECD"

// Static bodies touch with no margin; moving ones keep Bullet's usual skin.
constexpr float kStaticMargin = 0.0f;
constexpr float kDynamicMargin = 0.04f;
// Stands in when the properties give a friction of exactly zero, so zero there means "not set" and
// not "frictionless".
constexpr float kDefaultFriction = 0.5f;

// The cast is unchecked: a non-null shape passed in must be a BulletCollisionShape, as the ones
// this world creates are.
btCollisionShape* BulletShapeOf(const CollisionShape* shape)
{
    return shape ? static_cast<const BulletCollisionShape*>(shape)->bulletShape : nullptr;
}

} // namespace

BulletObject::BulletObject(CollisionLib::Terrain* terrain, CIReference* referenceFrame) : Object(referenceFrame)
{
    // FromBody gets from a Bullet body back to this object through this pointer.
    m_oRecord.owner = this;
    if (terrain) m_oRecord.follower = terrain->CreateFollower();
}

// The record holds its follower by a bare pointer, so it is deleted by hand. Nothing here takes
// the object off the world's lists; BulletWorld::RemoveObject has to run first.
BulletObject::~BulletObject() { MemDeleteObject(m_oRecord.follower); }

BulletObject* BulletObject::From(Object* object) { return dynamic_cast<BulletObject*>(object); }
const BulletObject* BulletObject::From(const Object* object) { return dynamic_cast<const BulletObject*>(object); }

BodyRecord* BulletObject::RecordOf(const btCollisionObject* body)
{
    // The user pointer is untyped, so it is cast only after the mark shows that Create set it.
    if (!body || body->getUserIndex() != kBodyRecordMark) return nullptr;
    return static_cast<BodyRecord*>(body->getUserPointer());
}

BulletObject* BulletObject::FromBody(const btCollisionObject* body)
{
    const BodyRecord* record = RecordOf(body);
    return record ? record->owner : nullptr;
}

void BulletObject::ComputeInertia(const ObjectProperties& p, float mass, ZUN::GVector3& o_inertia) const
{
    // The inertia in the properties is per unit of mass: 0.5 on an axis with a mass of 1000 gives
    // 500.
    o_inertia = p.inertia * mass;
    btCollisionShape* shape = BulletShapeOf(p.collisionShape);
    // An inertia of exactly zero asks for the shape's own. With a mass of zero the result stays
    // zero, which is what Bullet expects of a static body.
    if (mass > 0.0f && p.inertia == ZUN::GVector3::ZERO && shape) {
        btVector3 li(0, 0, 0);
        shape->calculateLocalInertia(mass, li);
        o_inertia = FromBt(li);
    }
}

bool BulletObject::Create(const ObjectProperties& p)
{
    // The motion state comes first because the rigid body's constructor already reads its starting
    // pose from it.
    m_poMotionState = MakeBullet<MotionState>(p.graphicOriginOffset);
    if (!m_poMotionState) return false;
    ZUN::GVector3 inertia;
    ComputeInertia(p, p.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(p.mass, m_poMotionState.get(), BulletShapeOf(p.collisionShape),
                                                  ToBt(inertia));
    info.m_linearDamping = p.linearDamping;
    info.m_angularDamping = p.angularDamping;
    if (p.friction != 0.0f) info.m_friction = p.friction;
    if (p.restitution != 0.0f) info.m_restitution = p.restitution;
    m_poBody = MakeBullet<btRigidBody>(info);
    if (!m_poBody) return false;
    m_oRecord.triangleIndex = -1;
    // Bullet keeps this address, which lies inside the object, so the object must stay where it is
    // for as long as the body exists.
    m_poBody->setUserPointer(&m_oRecord);
    m_poBody->setUserIndex(kBodyRecordMark);
    // Comes last since it needs both the body and the motion state. It also writes damping,
    // friction and restitution again, by its own rules for zero.
    ApplyProperties(p);
    return true;
}

ZUN::GMatrix BulletObject::GetGraphicMatrix() const
{
    return m_poMotionState ? m_poMotionState->GetGraphicMatrix() : ZUN::GMatrix::IDENTITY;
}

void BulletObject::GetPose(ZUN::GVector3& o_position, ZUN::GQuaternion& o_rotation) const
{
    // This is the centre-of-mass pose of the body, without the graphic offset that the motion
    // state holds.
    const btTransform& t = m_poBody->getCenterOfMassTransform();
    o_position = FromBt(t.getOrigin());
    o_rotation = FromBt(t.getRotation());
}

void BulletObject::GetLinearVelocity(ZUN::GVector3& o_velocity) const { o_velocity = FromBt(m_poBody->getLinearVelocity()); }
void BulletObject::GetAngularVelocity(ZUN::GVector3& o_velocity) const
{
    o_velocity = FromBt(m_poBody->getAngularVelocity());
}

void BulletObject::GetLocalBounds(ZUN::GVector3& o_min, ZUN::GVector3& o_max) const
{
    const btCollisionShape* shape = m_poBody->getCollisionShape();
    if (!shape) {
        o_min = o_max = ZUN::GVector3::ZERO;
        return;
    }
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    // For a box with a half-extent of 1 and a margin of 0.04, Bullet's bounds end at 1, the shrink
    // is 0.08 and the result ends at 0.92.
    const btScalar shrink = GetContactMargin();
    btVector3 s(shrink, shrink, shrink);
    o_min = FromBt(mn + s);
    o_max = FromBt(mx - s);
}

// The local bounds are the shape's box as Bullet gives it less twice the margin: a hull's
// box is its points' grown by two margins, a box's its given size (its inner box grown by
// one, the bounds being that inner box shrunk by one). The contacts lie on the shape's
// surface, margin included, so within the shape's box.
float BulletObject::GetContactMargin() const
{
    const btCollisionShape* shape = m_poBody->getCollisionShape();
    return shape ? float(2 * shape->getMargin()) : 0.0f;
}

void BulletObject::GetSurfaceNormal(ZUN::GVector3& o_normal) const
{
    o_normal = m_oRecord.follower ? m_oRecord.follower->GetSurfaceNormal() : ZUN::GVector3{0.0f, 1.0f, 0.0f};
}

void BulletObject::GetFollowerPosition(ZUN::GVector3& o_position) const
{
    o_position = m_oRecord.follower ? m_oRecord.follower->GetPosition() : ZUN::GVector3::ZERO;
}

// Answers with the triangle the follower is on. HasSurfaceTriangle looks at the record's index
// instead, and the two can differ when SetSurfaceTriangle did not place the follower.
int BulletObject::GetSurfaceTriangle() const
{
    return m_oRecord.follower ? m_oRecord.follower->GetTriangleIndex() : -1;
}

ZUN::GVector3 BulletObject::GetGraphicOffset() const { return m_poMotionState->GetGraphicOffset(); }
float BulletObject::GetInverseMass() const { return float(m_poBody->getInvMass()); }

void BulletObject::ApplyPropertiesWithOffset(const ObjectProperties& properties, const ZUN::GVector3& offset)
{
    ApplyProperties(properties);
    // Has to follow ApplyProperties, which sets the offset from the properties.
    m_poMotionState->SetGraphicOffset(offset);
}

// Usable on a body that has been in use, but it ends in ResetBody: velocities, forces and the
// follower's place are lost. The user data and the pose stay.
void BulletObject::ApplyProperties(const ObjectProperties& p)
{
    m_oId = p.id;
    m_iCollisionShapeType = p.collisionShapeType;
    m_iCollisionGroupType = p.collisionGroupType;
    m_iCollisionBehaviourType = p.collisionBehaviourType;
    m_oRecord.material = p.material;
    ZUN::GVector3 inertia;
    ComputeInertia(p, p.mass, inertia);
    m_poBody->setDamping(p.linearDamping, p.angularDamping);
    m_poBody->setFriction(p.friction != 0.0f ? p.friction : kDefaultFriction);
    m_poBody->setRestitution(p.restitution);
    // Without a shape in the properties the body keeps the one it has.
    if (btCollisionShape* shape = BulletShapeOf(p.collisionShape)) m_poBody->setCollisionShape(shape);
    // A mass of zero makes Bullet flag the body as static; any other mass takes that flag off.
    m_poBody->setMassProps(p.mass, ToBt(inertia));
    m_poBody->updateInertiaTensor();
    m_poMotionState->SetGraphicOffset(p.graphicOriginOffset);
    // Read only after setMassProps: flags fetched earlier would write back an outdated static bit
    // below.
    int flags = m_poBody->getCollisionFlags();
    // Bullet still finds a trigger's contacts, so ReportCollisions can announce them, but they
    // push nothing.
    if (p.collisionBehaviourType & kBehaviourTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // The world combines a loose object's contacts itself (its bounce off a car).
    if (p.collisionBehaviourType & kBehaviourResting) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    else flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    m_poBody->setCollisionFlags(flags);
    ResetBody();
}

void BulletObject::ResetBody()
{
    m_poBody->setLinearVelocity(btVector3(0, 0, 0));
    m_poBody->setAngularVelocity(btVector3(0, 0, 0));
    m_poBody->setAngularFactor(1);
    m_poBody->clearForces();
    // Bullet ignores this on a body in DISABLE_DEACTIVATION, so driven and kinematic bodies stay
    // awake through a reset.
    m_poBody->setActivationState(WANTS_DEACTIVATION);
    if (m_oRecord.follower) m_oRecord.follower->Reset();
    m_oRecord.triangleIndex = -1;
    // Otherwise the next PullReferenceFrame would work out accelerations from forces applied
    // before the reset.
    m_vLastForce = m_vLastTorque = ZUN::GVector3::ZERO;
    // The margin belongs to the shape, so it changes for every body sharing it. It depends on the
    // static flag, which is why ApplyProperties sets the mass before calling here.
    if (btCollisionShape* shape = m_poBody->getCollisionShape())
        shape->setMargin(m_poBody->isStaticObject() ? kStaticMargin : kDynamicMargin);
}

// Moves motion state and body together and leaves the velocities alone. Bullet reads a kinematic
// body's pose from its motion state at each step, so moving the body alone would not last.
void BulletObject::Teleport(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation)
{
    m_poMotionState->SetPose(position, rotation);
    m_poBody->setCenterOfMassTransform(m_poMotionState->GetBodyTransform());
}

// Leaves the rigid body where it is; a kinematic one takes up the pose when Bullet next asks the
// motion state.
void BulletObject::SetGraphicPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation)
{
    m_poMotionState->SetPose(position, rotation);
}

void BulletObject::SetGraphicOffset(const ZUN::GVector3& offset) { m_poMotionState->SetGraphicOffset(offset); }
void BulletObject::SetLinearVelocity(const ZUN::GVector3& v) { m_poBody->setLinearVelocity(ToBt(v)); }
void BulletObject::SetAngularVelocity(const ZUN::GVector3& w) { m_poBody->setAngularVelocity(ToBt(w)); }
// Bullet sets both dampings in one call, so the other one is read back and passed along.
void BulletObject::SetLinearDamping(float d) { m_poBody->setDamping(d, m_poBody->getAngularDamping()); }
void BulletObject::SetAngularDamping(float d) { m_poBody->setDamping(m_poBody->getLinearDamping(), d); }

void BulletObject::MakeDynamic()
{
    m_poBody->setCollisionFlags(m_poBody->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because a plain setActivationState cannot leave the DISABLE_DEACTIVATION that
    // MakeKinematic and AddObject set.
    m_poBody->forceActivationState(WANTS_DEACTIVATION);
    // Group and mask are replaced, not merged, so what AddObject put there is not kept.
    SetBroadphaseGroup(1); // Bullet's default group
    SetBroadphaseMask(0xFFFF);
}

void BulletObject::MakeKinematic()
{
    m_poBody->setCollisionFlags(m_poBody->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Keeps Bullet from putting the body to sleep, after which it would no longer follow its
    // motion state.
    m_poBody->setActivationState(DISABLE_DEACTIVATION);
}

// Bullet's addRigidBody gives the world's gravity only to bodies that can move at that time. One
// added as kinematic needs this call once released, as in ReleaseOnHit.
void BulletObject::SetGravity(const ZUN::GVector3& g) { m_poBody->setGravity(ToBt(g)); }

void BulletObject::PlaceFollower()
{
    CollisionLib::TerrainFollower* f = m_oRecord.follower;
    int index = m_oRecord.triangleIndex;
    // Nothing to do without a follower, without a noted triangle, or when the follower is already
    // on it.
    if (!f || index == -1 || f->GetTriangleIndex() == index) return;
    ZUN::GVector3 point = FromBt(m_poBody->getCenterOfMassPosition());
    // On an adjacency map the triangle's centroid is the starting point, since the body's centre
    // may lie outside that triangle; other terrains use the body's centre.
    if (const CXR_AdjMap* map = CXR_AdjMap::FromTerrain(f->GetTerrain()); map && map->IsValidTriangle(index))
        point = map->GetTriangle(index).GetCentroidOnPlane();
    f->PlaceOnTriangle(point, index);
}

void BulletObject::SetSurfaceTriangle(int index)
{
    // A follower on another triangle is reset before the new index is noted. PlaceFollower reads
    // the index from the record, so it runs last; an index of -1 just clears.
    if (m_oRecord.follower && index != m_oRecord.follower->GetTriangleIndex()) m_oRecord.follower->Reset();
    m_oRecord.triangleIndex = index;
    if (m_iCollisionBehaviourType & kBehaviourPlaceFollower) PlaceFollower();
}

void BulletObject::CopyFollowerFrom(const Object& other)
{
    const BulletObject* o = From(&other);
    if (!o || !m_oRecord.follower || !o->m_oRecord.follower) return;
    m_oRecord.follower->CopyFrom(*o->m_oRecord.follower);
    // The copied follower's own triangle wins; if it has no surface, the other object's noted
    // index is taken.
    m_oRecord.triangleIndex =
        m_oRecord.follower->HasSurface() ? m_oRecord.follower->GetTriangleIndex() : o->m_oRecord.triangleIndex;
}

// First half of the exchange with the owner's frame: StepFor calls it for each driven object
// before the step, and PullReferenceFrame brings the results back.
void BulletObject::PushReferenceFrame()
{
    CIReference* frame = m_poReferenceFrame;
    if (!frame) return;
    Teleport(frame->m_vPos, frame->m_qOrientation);
    m_poBody->setLinearVelocity(ToBt(frame->m_vSpeed));
    m_poBody->setAngularVelocity(ToBt(frame->m_vOmega));
    ApplyReferenceForces();
}

void BulletObject::ApplyReferenceForces()
{
    CIReference* frame = m_poReferenceFrame;
    if (!frame) return;
    // The frame's forces replace whatever the body had gathered, including earlier
    // ApplyCentralForce calls.
    m_poBody->clearForces();
    m_poBody->applyCentralForce(ToBt(frame->m_vForce));
    m_poBody->applyTorque(ToBt(frame->m_vTorque));
    // Kept for PullReferenceFrame, since the frame's own sums are zeroed below so that no force is
    // applied twice.
    m_vLastForce = frame->m_vForce;
    m_vLastTorque = frame->m_vTorque;
    frame->m_vForce = frame->m_vTorque = ZUN::GVector3::ZERO;
}

void BulletObject::PullReferenceFrame()
{
    CIReference* frame = m_poReferenceFrame;
    if (!frame) return;
    const btTransform& t = m_poBody->getCenterOfMassTransform();
    frame->m_vPos = FromBt(t.getOrigin());
    frame->m_qOrientation = FromBt(t.getRotation());
    // Needs the new orientation from above, and must precede both uses of the world inverse
    // inertia below.
    frame->UpdateWorldInertia();
    frame->m_vLMomentum = FromBt(m_poBody->getLinearVelocity()) * frame->m_fMass;
    frame->m_vOmega = FromBt(m_poBody->getAngularVelocity());
    // The angular momentum that gives this angular velocity: the world inertia times it.
    ZUN::GMatrix inertia;
    float determinant = 0.0f;
    // Gives null for a matrix that cannot be inverted; the angular momentum then keeps its old
    // value.
    if (D3DXMatrixInverse(&inertia, &determinant, &frame->m_mWorldInvInertia)) {
        // The mass is multiplied in here, so the inverted matrix is taken as the inertia of one
        // unit of mass.
        ZUN::GVector3 l = frame->m_vOmega * frame->m_fMass;
        frame->m_vAMomentum = l.TransformNormal(l, inertia);
    }
    // Accelerations come from the forces handed to the step, not from the change in velocity, so
    // contact impulses do not show in them.
    frame->m_linearAcceleration = m_vLastForce * frame->m_fMassInv;
    frame->m_angularAcceleration = frame->ApplyWorldInverseInertia(m_vLastTorque);
    // The orientation is the one the world inertia was made from above.
    frame->UpdateVelocities();
}

void BulletObject::Activate() { m_poBody->activate(true); }

void BulletObject::UpdateMassFromShape()
{
    // Leaves static bodies alone, whose inverse mass is zero, and also a NaN, which fails the
    // comparison.
    if (!(m_poBody->getInvMass() > 0)) return;
    // Bullet stores the inverse: 0.01 gives back a mass of 100. The shape's inertia then replaces
    // any that came from the properties.
    btScalar mass = 1 / m_poBody->getInvMass();
    btVector3 inertia(0, 0, 0);
    if (btCollisionShape* shape = m_poBody->getCollisionShape()) shape->calculateLocalInertia(mass, inertia);
    m_poBody->setMassProps(mass, inertia);
    m_poBody->updateInertiaTensor();
}

void BulletObject::Resize(const ZUN::GVector3& size)
{
    btCollisionShape* shape = m_poBody->getCollisionShape();
    if (!shape) return;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btScalar margin = shape->getMargin();
        auto* box = static_cast<btBoxShape*>(shape);
        // The box is rebuilt at the same address, so every pointer to it stays valid and each body
        // sharing it gets the new size. A full size of (2, 1, 4) becomes half-extents (1, 0.5, 2).
        box->~btBoxShape();
        new (box) btBoxShape(ToBt(size * 0.5f));
        // The new box starts with a default margin. setMargin puts the saved one back and adjusts
        // the inner box, so the outer size stays as given.
        box->setMargin(margin);
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        static_cast<btSphereShape*>(shape)->setUnscaledRadius(std::max({size.x, size.y, size.z}) * 0.5f);
    }
    UpdateMassFromShape();
}

void BulletObject::ChangeShape(CollisionShape* newShape, const ZUN::GVector3& size)
{
    btCollisionShape* shape = BulletShapeOf(newShape);
    if (!shape) return;
    btCollisionShape* previous = m_poBody->getCollisionShape();
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        // Read before the rebuild, as the previous shape may be the very box that is about to be
        // destroyed.
        btScalar margin =
            previous && previous->getShapeType() == BOX_SHAPE_PROXYTYPE ? previous->getMargin() : btScalar(0);
        m_poBody->setCollisionShape(shape);
        auto* box = static_cast<btBoxShape*>(shape);
        box->~btBoxShape();
        new (box) btBoxShape(ToBt(size * 0.5f));
        box->setMargin(margin);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        float radius = std::max(size.x, size.z) * 0.5f;
        // Lowering the sphere by this much puts its top 0.6 of the height above the old centre. A
        // size of (2, 1, 4) gives a radius of 2 and a drop of 1.4, so the top is at 0.6.
        float drop = radius - size.y * 0.6f;
        // Taken by tall, narrow sizes: (1, 2, 1) gives 0.5 - 1.2 = -0.7, so the radius becomes 2
        // and the drop 1.
        if (drop < 0.0f) {
            radius = size.y;
            drop = size.y * 0.5f;
        }
        m_poBody->setCollisionShape(shape);
        auto* sphere = static_cast<btSphereShape*>(shape);
        sphere->~btSphereShape();
        new (sphere) btSphereShape(radius);
        btTransform t = m_poBody->getCenterOfMassTransform();
        // The basis turns the drop into the body's own down direction, so a tilted body shifts
        // along its tilted axis.
        t.setOrigin(t.getOrigin() + t.getBasis() * btVector3(0, -drop, 0));
        m_poBody->setCenterOfMassTransform(t);
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        float radius = std::max(size.x, size.z) * 0.5f;
        // Bullet's capsule height leaves out the round ends: (1, 3, 0.5) gives a radius of 0.5 and
        // a height of 2, 3 in all. A size too flat for that gets zero, which leaves a sphere.
        float height = std::max(size.y - 2.0f * radius, 0.0f);
        m_poBody->setCollisionShape(shape);
        auto* capsule = static_cast<btCapsuleShape*>(shape);
        capsule->~btCapsuleShape();
        new (capsule) btCapsuleShape(radius, height);
        break;
    }
    default:
        break;
    }
    UpdateMassFromShape();
}

void BulletObject::SetBroadphaseGroup(int group)
{
    // The proxy exists only while the body is in a world; before that the value is dropped, not
    // stored for later.
    if (btBroadphaseProxy* proxy = m_poBody->getBroadphaseHandle()) proxy->m_collisionFilterGroup = group & 0xFFFF;
    // Makes AnyBodyTakesRays rebuild its cached groups, which could otherwise skip rays that would
    // now hit this body.
    BulletWorld::NoteFiltersChanged();
}

void BulletObject::SetBroadphaseMask(int mask)
{
    if (btBroadphaseProxy* proxy = m_poBody->getBroadphaseHandle()) proxy->m_collisionFilterMask = mask & 0xFFFF;
    BulletWorld::NoteFiltersChanged();
}

int BulletObject::GetBroadphaseGroup() const
{
    const btBroadphaseProxy* proxy = m_poBody->getBroadphaseHandle();
    // Zero also stands for a body that is not in a world.
    return proxy ? proxy->m_collisionFilterGroup & 0xFFFF : 0;
}

int BulletObject::GetBroadphaseMask() const
{
    const btBroadphaseProxy* proxy = m_poBody->getBroadphaseHandle();
    return proxy ? proxy->m_collisionFilterMask & 0xFFFF : 0;
}

bool BulletObject::IsStatic() const { return m_poBody && m_poBody->isStaticObject(); }
bool BulletObject::IsKinematic() const { return m_poBody && m_poBody->isKinematicObject(); }

bool BulletObject::IsActive() const
{
    if (!m_poBody) return false;
    int state = m_poBody->getActivationState();
    // A body in WANTS_DEACTIVATION still counts as active, since Bullet goes on simulating it
    // until it really sleeps.
    return state != ISLAND_SLEEPING && state != DISABLE_SIMULATION;
}

// Has no effect on a body in DISABLE_DEACTIVATION, such as a driven one.
void BulletObject::AllowSleep() { m_poBody->setActivationState(WANTS_DEACTIVATION); }
// The force lasts until Bullet clears forces after a step, and it does not wake a sleeping body;
// Activate does that.
void BulletObject::ApplyCentralForce(const ZUN::GVector3& f) { m_poBody->applyCentralForce(ToBt(f)); }

} // namespace Physics
