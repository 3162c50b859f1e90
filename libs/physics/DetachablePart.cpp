// Detachable parts.
#include "libs/physics/DetachablePart.h"

#include <cmath>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/Constraint.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/DetachablePartProperties.h"

namespace Physics {

namespace {

// Runs one panel body on a chassis through two flags: Enabled says that the body is in the physics
// world, Attached that it counts as being on the chassis. The constructor only creates body and
// joint; Enable adds the body and calls Attach, which places it and adds the joint, while Detach
// drops the joint and Disable takes both out of the world. Update applies air drag while the part
// hangs and widens its collisions once it has come clear. Reading a saved state goes through these
// same calls, then overwrites pose and velocities.
constexpr CollisionLib::QuantizedVectorRange kPartAngularVelocityRange{
    {-200.0f, 200.0f, 16}, {-200.0f, 200.0f, 16}, {-200.0f, 200.0f, 16}};
// WriteStateTo and ReadStateFrom share these bounds; the two ends of a stream must agree on them.
constexpr CollisionLib::QuantizedVectorRange kPartLinearVelocityRange{
    {-100.0f, 100.0f, 16}, {-100.0f, 100.0f, 16}, {-100.0f, 100.0f, 16}};

bool PartVectorIsFinite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

ZUN_METADATA_DEFINE(DetachablePart, "DetachablePart")
{
    using D = DetachablePart;
    c.Member("Enabled", &D::Enabled);
    c.Member("Attached", &D::Attached);
    c.Member("Breakable", &D::Breakable);
    c.Member("Detachable", &D::Detachable);
    c.Member("DragSetting", &D::DragSetting);
    c.Getter("Id", &D::GetId);
    c.Action("Enable", &D::Enable);
    c.Action("Disable", &D::Disable);
    c.Action("Attach", &D::Attach);
    c.Action("Detach", &D::Detach);
    c.Action("Place", &D::Place);
    c.NoInstancer();
}

DetachablePart::DetachablePart(Object* chassisBody, DetachablePartProperties& properties, World* world)
    : m_chassisBody(chassisBody), m_properties(&properties), m_world(world)
{
    ObjectProperties& physics = properties.physics;
    // The shape is shared by every vehicle of the model.
    if (world && !physics.collisionShape && physics.collisionShapeProperties)
        physics.collisionShape = world->CreateCollisionShape(*physics.collisionShapeProperties);
    // Has to run before CreateObject, which is given this record. A material the world has no
    // entry for leaves the record's own friction and restitution.
    if (world && physics.material) {
        if (const MaterialPhysicsProperties* m = world->GetMaterialPhysics(physics.material)) {
            physics.friction = m->friction;
            physics.restitution = m->restitution;
        }
    }
    if (world) {
        // The body is created here but joins the world only in Enable. Without a world, body and
        // joint stay null, so the other methods test for them.
        m_partBody = world->CreateObject(physics, nullptr);
        if (m_partBody && chassisBody && properties.constraint)
            m_joint = world->CreateConstraint(chassisBody, m_partBody, *properties.constraint);
    }
    m_detectCollision = properties.detectCollision;
    Breakable = properties.breakable;
    Detachable = properties.detachable;
    DragSetting = properties.dragProperties;
}

DetachablePart::~DetachablePart()
{
    // Takes joint and body out of the world before they are deleted; the joint then goes before
    // the body it was created on.
    Disable();
    if (m_joint) MemDeleteObject(m_joint);
    if (m_partBody) MemDeleteObject(m_partBody);
}

// Taken from the physics record inside the part record, not from the part record's own id.
uint64_t DetachablePart::GetId() const { return m_properties->physics.id.Get64(); }

bool DetachablePart::HasFullCollisions() const { return m_fullCollisions; }

// The restricted mask lets one group bit through, the full mask -1 all of them. The behaviour flag
// is set or cleared without touching the other bits: 0x01 becomes 0x41 when restricted and 0x01
// again when full. The member is stored even without a body, since the state walk writes it.
void DetachablePart::SetCollisionsFull(bool full)
{
    m_fullCollisions = full;
    if (!m_partBody) return;
    m_partBody->SetBroadphaseMask(full ? -1 : kRestrictedMask);
    const int behaviour = m_partBody->GetCollisionBehaviourType();
    m_partBody->SetCollisionBehaviourType(full ? behaviour & ~kRestrictedBehaviour : behaviour | kRestrictedBehaviour);
}

void DetachablePart::Place()
{
    if (!m_partBody || !m_chassisBody) return;
    ZUN::GVector3 v;
    m_chassisBody->GetLinearVelocity(v);
    m_partBody->SetLinearVelocity(v);
    m_chassisBody->GetAngularVelocity(v);
    m_partBody->SetAngularVelocity(v);
    ZUN::GVector3 p;
    ZUN::GQuaternion q;
    m_chassisBody->GetPose(p, q);
    ZUN::GVector3 offset;
    // The part takes the chassis orientation, so shifting it by the difference of the pivots makes
    // both pivots meet. With pivotInA (0, 0.5, 2) and pivotInB (0, 0.5, -0.4) the part sits 2.4
    // along the chassis's own z axis.
    if (const auto* joint = dynamic_cast<const JointConstraintProperties*>(m_properties->constraint))
        offset = joint->pivotInA - joint->pivotInB;
    QuaternionRotateVector(offset, q);
    m_partBody->Teleport(p + offset, q);
    m_partBody->CopyFollowerFrom(*m_chassisBody);
    m_partBody->Activate();
}

void DetachablePart::Enable()
{
    if (!Breakable && !Detachable) return;
    // Attached is required too: a part removed by BreakOff is neither enabled nor attached, and
    // stays out until MarkAttached sets the flag again.
    if (!Enabled && Attached && m_partBody && m_world) {
        Place();
        // Out of the chassis while it joins the world; Attach puts it on its mount.
        ZUN::GVector3 p;
        ZUN::GQuaternion q;
        m_partBody->GetPose(p, q);
        p.y += 10.0f;
        m_partBody->Teleport(p, q);
        m_world->AddObject(m_partBody, false, 0);
        SetCollisionsFull(false);
        Enabled = true;
        // Attach returns at once for an attached part, so the flag is cleared for it to place the
        // body and add the joint.
        Attached = false;
        Attach();
    }
    if (!Breakable && Detachable) Detach();
}

// Leaves Attached true, the state Enable can start from. A part already disabled returns first, so
// the cleared flag of a broken-off part survives.
void DetachablePart::Disable()
{
    if (!Enabled) return;
    if (m_world) {
        if (m_joint) m_world->RemoveConstraint(m_joint);
        if (m_partBody) m_world->RemoveObject(m_partBody);
    }
    Enabled = false;
    Attached = true;
}

void DetachablePart::Attach()
{
    if (!Enabled || Attached) return;
    // Placed before the joint is added, so that the joint starts with its pivots together and has
    // no gap to pull shut.
    Place();
    if (m_world && m_joint) m_world->AddConstraint(m_joint);
    SetCollisionsFull(false);
    Attached = true;
    if (!Breakable && Detachable) Disable();
}

// Leaves the collisions restricted, as the part still overlaps or nearly touches the chassis;
// Update opens them later.
void DetachablePart::Detach()
{
    if (!Detachable || !Enabled) return;
    if (Attached) {
        if (m_world && m_joint) m_world->RemoveConstraint(m_joint);
        Attached = false;
    }
    if (m_partBody) m_partBody->Activate();
}

void DetachablePart::MarkAttached()
{
    if (!Enabled && !Attached) Attached = true;
}

void DetachablePart::BreakOff()
{
    if (!Breakable || !Detachable) return;
    Disable();
    // Must follow Disable, which sets this flag to true on an enabled part.
    Attached = false;
}

void DetachablePart::Update()
{
    if (!m_partBody || !m_chassisBody) return;
    const DragProperties& d = DragSetting;
    if (d.dragCoefficient > 0.0f && Enabled && Attached) {
        ZUN::GVector3 v;
        // Speed and direction are the chassis's, so the flapping of the part does not change its
        // drag.
        m_chassisBody->GetLinearVelocity(v);
        const float s = v.Length();
        // Above the speed only: m/s to km/h.
        if (s * 3.6f > d.minSpeedKmH) {
            const float w = d.fictitiousWeight;
            // Drag grows with the square of the speed, and the weight w moves part of it from
            // against the motion to an axis fixed in the part. At 20 m/s with w 0.25 this gives
            // 300 against the motion and 100 along the axis, both then scaled by the drag
            // coefficient.
            ZUN::GVector3 f = v * (-s * (1.0f - w));
            if (w > 0.0f) {
                ZUN::GVector3 p;
                ZUN::GQuaternion q;
                m_partBody->GetPose(p, q);
                ZUN::GVector3 axis = d.fictitiousAxis;
                QuaternionRotateVector(axis, q);
                f += axis * (s * s * w);
            }
            m_partBody->ApplyCentralForce(f * d.dragCoefficient);
        }
    }
    // Runs one way: once full, collisions stay so until the part is enabled or attached again. The
    // limit of 9 is 3 m squared, and a part at exactly 3 m still waits.
    if (Enabled && !Attached && !m_fullCollisions) {
        ZUN::GVector3 a, b;
        ZUN::GQuaternion q;
        m_partBody->GetPose(a, q);
        m_chassisBody->GetPose(b, q);
        if ((a - b).LengthSq() > kSeparationDistanceSq) SetCollisionsFull(true);
    }
}

float DetachablePart::GetSwingSpeed() const
{
    if (!m_detectCollision || !Enabled || !Attached || !m_joint || !m_partBody || !m_chassisBody) return 0.0f;
    // Counts only while the joint reports a positive limit side; otherwise the swing is zero.
    if (m_joint->GetLimitSide() <= 0) return 0.0f;
    ZUN::GVector3 a, b;
    m_partBody->GetAngularVelocity(a);
    m_chassisBody->GetAngularVelocity(b);
    // Length of the difference vector: part (3, 1, 4) against chassis (0, 1, 0) gives 5.
    return (a - b).Length();
}

ZUN::GMatrix DetachablePart::GetBodyMatrix() const
{
    return m_partBody ? m_partBody->GetGraphicMatrix() : ZUN::GMatrix::IDENTITY;
}

// Without a body the outputs are left untouched, so the caller should set them beforehand.
void DetachablePart::GetBodyTransform(ZUN::GVector3& o_position, ZUN::GQuaternion& o_orientation) const
{
    if (m_partBody) m_partBody->GetPose(o_position, o_orientation);
}

void DetachablePart::SetBodyTransform(const ZUN::GVector3& position, const ZUN::GQuaternion& orientation)
{
    if (m_partBody) m_partBody->Teleport(position, orientation);
}

// The two leading flags decide which fields follow, and ReadStateFrom must read them in this same
// order. A disabled part is a single false; a missing body still writes every field, which keeps
// the layout the same.
void DetachablePart::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    using namespace CollisionLib;
    stream.WriteBool(Enabled);
    if (!Enabled) return;
    stream.WriteBool(Attached);
    ZUN::GVector3 p, w, v;
    ZUN::GQuaternion q;
    if (m_partBody) {
        m_partBody->GetPose(p, q);
        m_partBody->GetAngularVelocity(w);
        m_partBody->GetLinearVelocity(v);
    }
    WriteStateVector(stream, p, kWorldPositionRange, compact);
    for (float c : {q.x, q.y, q.z, q.w}) WriteStateValue(stream, c, kUnitComponentRange, compact);
    WriteStateVector(stream, w, kPartAngularVelocityRange, compact);
    WriteStateVector(stream, v, kPartLinearVelocityRange, compact);
    if (Attached) return;
    stream.WriteBool(m_fullCollisions);
    stream.WriteInt32(m_partBody ? m_partBody->GetSurfaceTriangle() : -1);
}

bool DetachablePart::IsTriangleAllowed(int32_t index) const
{
    // -1 means no triangle: the writer sends it without a body, and the reader keeps it for an
    // attached part.
    if (index == -1) return true;
    if (index < -1) return false;
    // Only a track map knows its triangles; elsewhere the index is the body's own business.
    const BulletObject* body = BulletObject::From(m_partBody);
    const CollisionLib::TerrainFollower* follower = body ? body->GetFollower() : nullptr;
    const auto* map = follower ? dynamic_cast<const CXR_AdjMap*>(follower->GetTerrain()) : nullptr;
    return !map || map->IsValidTriangle(index);
}

bool DetachablePart::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    using namespace CollisionLib;
    const bool enabled = stream.ReadBool();
    bool attached = true, full = false;
    int32_t triangle = -1;
    ZUN::GVector3 p, w, v;
    ZUN::GQuaternion q = ZUN::GQuaternion::IDENTITY;
    if (enabled) {
        attached = stream.ReadBool();
        p = ReadStateVector(stream, kWorldPositionRange, compact);
        q.x = ReadStateValue(stream, kUnitComponentRange, compact);
        q.y = ReadStateValue(stream, kUnitComponentRange, compact);
        q.z = ReadStateValue(stream, kUnitComponentRange, compact);
        q.w = ReadStateValue(stream, kUnitComponentRange, compact);
        w = ReadStateVector(stream, kPartAngularVelocityRange, compact);
        v = ReadStateVector(stream, kPartLinearVelocityRange, compact);
        if (!attached) {
            full = stream.ReadBool();
            triangle = stream.ReadInt32();
        }
    }
    // Tested once after all the reads; nothing has been changed up to here, so values from a short
    // stream are simply dropped.
    if (stream.ReadFailed()) return false;
    if (enabled && (!PartVectorIsFinite(p) || !QuaternionIsRotation(q) || !PartVectorIsFinite(w) ||
                    !PartVectorIsFinite(v) || !IsTriangleAllowed(triangle)))
        return false;
    // Starting from the disabled state lets Enable rebuild body and joint whatever the part was
    // doing before.
    Disable();
    if (!enabled) return true;
    Enable();
    if (attached) {
        Attach();
    } else {
        Detach();
        // After Enable and Detach, since Enable sets the collisions to restricted.
        SetCollisionsFull(full);
        if (m_partBody) m_partBody->SetSurfaceTriangle(triangle);
    }
    // Pose and velocities come last because Enable and Attach call Place, which overwrites them
    // with the chassis's.
    SetBodyTransform(p, q);
    if (m_partBody) {
        m_partBody->SetLinearVelocity(v);
        m_partBody->SetAngularVelocity(w);
    }
    return true;
}

} // namespace Physics
