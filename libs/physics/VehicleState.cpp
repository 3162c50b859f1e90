// The vehicle's state on bit streams, its reset and repair, and where the race puts it.
#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/Random.h"
#include "libs/network/base/BitStream.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

using StateRanges::kVehicleBrakeEfficiencyRange;
using StateRanges::kVehicleSteerDamageRange;
// The fastest a car of the game is ever sent moving, m/s (720 km/h: about twice the top
// speed of the fastest car, and faster than a fall from any stage's height).
constexpr float kMaxStateSpeed = 200.0f;

// The largest full state a snapshot is ever taken of before a read; a car's is about a
// few hundred bytes, so the stream's own buffer holds it without a heap block.
constexpr uint32_t kLargeSnapshotCapacity = 1u << 16;

// The transform of a pose: rotation, then translation (row vectors).
ZUN::GMatrix PoseMatrix(const ZUN::GVector3& position, const ZUN::GQuaternion& orientation)
{
    ZUN::GMatrix m;
    D3DXMatrixRotationQuaternion(&m, &orientation);
    // The D3DX call fills the whole matrix, so the translation row can only be set after it.
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

} // namespace

void Vehicle::WriteStateWalk(NET::BitStream& stream, bool compact) const
{
    if (compact) {
        // The compact form leaves out fDistance, iRespawnTimer and iRandSeed; a reader keeps its
        // own values for these.
        CollisionLib::WriteStateValue(stream, m_sData.fBrakeEfficiency, kVehicleBrakeEfficiencyRange, true);
        CollisionLib::WriteStateValue(stream, m_sData.steerDamage, kVehicleSteerDamageRange, true);
        m_oReference.WriteCompactState(stream);
        m_oEngine.WriteCompactState(stream);
    } else {
        // The saved scalars as the 20 bytes of their record, each field low byte first.
        stream.WriteFloat(m_sData.fBrakeEfficiency);
        stream.WriteFloat(m_sData.fDistance);
        stream.WriteFloat(m_sData.steerDamage);
        stream.WriteInt32(m_sData.iRespawnTimer);
        stream.WriteUInt32(m_sData.iRandSeed);
        m_oReference.WriteState(stream);
        m_oEngine.WriteState(stream);
    }
    // No counts, ids or tags are written, here or for the elements and panels below. The reading
    // vehicle must have the same wheels, suspensions, elements and panels in the same order, and
    // ReadStateWalk must mirror each change made to this walk.
    for (int i = 0; i < m_iWheelCount; ++i) {
        const Suspension* s = GetSuspension(i);
        if (compact) {
            m_poWheels[i].WriteCompactState(stream);
            if (s) s->WriteCompactState(stream);
        } else {
            m_poWheels[i].WriteState(stream);
            if (s) s->WriteState(stream);
        }
    }
    for (const VehicleElement* e : m_elements) {
        if (compact) e->WriteCompactState(stream);
        else e->WriteState(stream);
    }
    for (const DetachablePart* p : m_detachableParts) {
        if (compact) p->WriteCompactState(stream);
        else p->WriteState(stream);
    }
}

bool Vehicle::ReadStateWalk(NET::BitStream& stream, bool compact)
{
    // Reading into a copy keeps the scalars unchanged when the record is refused, and gives the
    // fields that the compact form omits their present values.
    SBackupable d = m_sData;
    if (compact) {
        d.fBrakeEfficiency = CollisionLib::ReadStateValue(stream, kVehicleBrakeEfficiencyRange, true);
        d.steerDamage = CollisionLib::ReadStateValue(stream, kVehicleSteerDamageRange, true);
    } else {
        d.fBrakeEfficiency = stream.ReadFloat();
        d.fDistance = stream.ReadFloat();
        d.steerDamage = stream.ReadFloat();
        d.iRespawnTimer = stream.ReadInt32();
        d.iRandSeed = uint32_t(stream.ReadInt32());
    }
    if (stream.ReadFailed() || !CollisionLib::IsStateValue(d.fBrakeEfficiency, kVehicleBrakeEfficiencyRange) ||
        !std::isfinite(d.fDistance) || !CollisionLib::IsStateValue(d.steerDamage, kVehicleSteerDamageRange))
        return false;
    // From here on the vehicle itself changes as the stream is read, so a later failure leaves it
    // half updated. ReadWholeState repairs that; call this walk through it.
    m_sData = d;
    if (!(compact ? m_oReference.ReadCompactState(stream) : m_oReference.ReadState(stream))) return false;
    // Within the compact form's momenta, a light car could still be sent faster than any
    // car goes; its own mass bounds its momentum.
    if (!(m_oReference.m_vLMomentum.Length() <= m_oReference.GetMass() * kMaxStateSpeed)) return false;
    // Whichever form was read, the frame starts the next step with nothing accumulated.
    m_oReference.m_vForce = m_oReference.m_vTorque = ZUN::GVector3::ZERO;
    if (!(compact ? m_oEngine.ReadCompactState(stream) : m_oEngine.ReadState(stream))) return false;
    for (int i = 0; i < m_iWheelCount; ++i) {
        Suspension* s = GetSuspension(i);
        if (!(compact ? m_poWheels[i].ReadCompactState(stream) : m_poWheels[i].ReadState(stream))) return false;
        if (s && !(compact ? s->ReadCompactState(stream) : s->ReadState(stream))) return false;
    }
    // Comes after the wheels because the body's surface triangle is taken from the terrain
    // follower of wheel 0, which has just been read.
    SyncChassisBody(true);
    for (VehicleElement* e : m_elements)
        if (!(compact ? e->ReadCompactState(stream) : e->ReadState(stream))) return false;
    for (DetachablePart* p : m_detachableParts)
        if (!(compact ? p->ReadCompactState(stream) : p->ReadState(stream))) return false;
    return !stream.ReadFailed();
}

void Vehicle::WriteState(NET::BitStream& stream) const { WriteStateWalk(stream, false); }
void Vehicle::WriteCompactState(NET::BitStream& stream) const { WriteStateWalk(stream, true); }

bool Vehicle::ReadState(NET::BitStream& stream) { return ReadWholeState(stream, false); }
bool Vehicle::ReadCompactState(NET::BitStream& stream) { return ReadWholeState(stream, true); }

bool Vehicle::ReadWholeState(NET::BitStream& stream, bool compact, bool (*rest)(NET::BitStream&, void*), void* restContext)
{
    // The parts take what they read one after the other, and some act on the world: a
    // refused record is undone from an exact snapshot taken first.
    NET::BitStream snapshot;
    // The snapshot uses the full form even for a compact read, so that undoing also brings back
    // what the compact form does not carry.
    WriteStateWalk(snapshot, false);
    NET::BitStream large;
    NET::BitStream* before = &snapshot;
    // The first try uses the stream's default buffer. If the state did not fit, the whole walk is
    // written again into the larger stream, since the first one is incomplete.
    if (snapshot.WriteFailed()) {
        large.Resize(kLargeSnapshotCapacity);
        WriteStateWalk(large, false);
        before = &large;
    }
    // The callback runs only once the vehicle's own part has been accepted, and reads on from the
    // same cursor. If it refuses, the vehicle is put back too, so the record is taken as a whole
    // or not at all.
    if (!ReadStateWalk(stream, compact) || (rest && !rest(stream, restContext))) {
        before->SetCursor(0);
        ReadStateWalk(*before, false);
        // Derived values are not part of the state on the stream, so they are worked out again
        // after the undo, as after a successful read.
        RefreshState();
        return false;
    }
    RefreshState();
    return true;
}

// --- Reset, repair, placement

void Vehicle::Repair()
{
    m_sData.fBrakeEfficiency = 1.0f;
    m_sData.fDistance = 0.0f;
    m_sData.steerDamage = 0.0f;
    for (int i = 0; i < m_iWheelCount; ++i) {
        if (Suspension* s = GetSuspension(i)) s->RestoreEfficiency();
        m_poWheels[i].ResetTyreCondition();
    }
    m_oEngine.Repair();
}

// Position and velocity are not set here; StopMotion and PlaceOnTrack deal with those. Without
// repair, the brake efficiency, the steering damage and the tyres' condition stay as they are,
// because Wheel::Reset does not touch tyre wear.
void Vehicle::Reset(bool repair)
{
    if (repair) {
        Repair();
        for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].m_bTireDecayEnabled = m_oCurrentSettings.bTireDecay;
    }
    ClearInput();
    m_sData.iRespawnTimer = 0;
    m_sData.iRandSeed = 0;
    m_fBrakeForceMultiplier = 1.0f;
    m_fSlipstream = 1.0f;
    m_fThrottle = m_fFrontBrake = m_fRearBrake = 0.0f;
    m_vControlForce = m_vControlTorque = ZUN::GVector3::ZERO;
    m_isBroken = false;
    m_oEngine.Reset();
    for (VehicleElement* e : m_elements) e->Reset();
    for (int i = 0; i < m_iWheelCount; ++i) {
        if (Suspension* s = GetSuspension(i)) s->Reset();
        m_poWheels[i].Reset();
    }
    m_isBeingPushedBack = false;
    m_cosDriftAngle = 0.0f;
}

void Vehicle::SeedRandom(uint32_t& generator)
{
    // The drawn number is thrown away; the call is made to advance the caller's generator.
    // Vehicles seeded one after the other from the same generator thus take successive states of
    // it.
    RandomUnitFloat(&generator);
    m_sData.iRandSeed = generator;
}

void Vehicle::SetOrientationFromRows(const ZUN::GVector3& side, const ZUN::GVector3& up, const ZUN::GVector3& forward)
{
    CIReference& frame = m_oReference;
    ZUN::GMatrix& r = frame.m_mRotation;
    r = ZUN::GMatrix::IDENTITY;
    const ZUN::GVector3 rows[3] = {side, up, forward};
    for (int i = 0; i < 3; ++i) {
        // With row vectors, the rows of the rotation are the chassis axes in the world: row 0
        // side, row 1 up, row 2 forward.
        r.m[i][0] = rows[i].x;
        r.m[i][1] = rows[i].y;
        r.m[i][2] = rows[i].z;
    }
    frame.OrientationFromRotation();
    // Normalising removes the scale error that rows of not quite unit length would bring in.
    // UpdateMatrix then follows the cleaned quaternion, not the rows written above.
    frame.m_qOrientation = QuaternionNormalize(frame.m_qOrientation);
    frame.UpdateMatrix();
}

void Vehicle::PlaceOnTrack(const ZUN::GVector3& position, const ZUN::GVector3& forward)
{
    using CollisionLib::CrossProduct;
    CIReference& frame = m_oReference;
    // Starts 2 m below the given point, so that the wheels are normally under the ground and the
    // lift at the end can set the car on it.
    frame.m_vPos = position - ZUN::GVector3{0.0f, 2.0f, 0.0f};
    StopMotion();
    const ZUN::GVector3 up{0.0f, 1.0f, 0.0f};
    SetOrientationFromRows(CrossProduct(up, forward), up, forward);
    // The suspensions must be back at their reset compression before the contacts and the geometry
    // are worked out from them.
    for (int i = 0; i < m_iWheelCount; ++i)
        if (Suspension* s = GetSuspension(i)) s->ResetCompression();
    UpdateWheelContacts();
    UpdateSuspensionGeometry();

    // Square with the ground under the wheels.
    ZUN::GVector3 n;
    for (int i = 0; i < m_iWheelCount; ++i) n += m_poWheels[i].GetContactPatch().GetNormal();
    // The sum is zero when no wheel supplies a normal. The upright orientation set above then
    // stays, and Normalize never sees a zero vector.
    if (n.LengthSq() > 0.0f) {
        n.Normalize();
        // Taking out the part of the heading along the normal leaves a forward axis at right
        // angles to it, pointing up or down the slope.
        const ZUN::GVector3 f = forward - n * n.Dot(forward);
        SetOrientationFromRows(CrossProduct(n, f), n, f);
    }
    // Turning the chassis moved the wheels, so the ground distances used for the lift must be
    // taken again.
    UpdateWheelContacts();
    UpdateSuspensionGeometry();

    // Out of the ground: the wheel deepest under it comes up to it.
    float lift = 0.0f;
    // A negative ground distance means below the ground. Distances of -1.9 and -2.05 give a lift
    // of 2.05; if all are positive the lift stays 0, so the car is never lowered.
    for (int i = 0; i < m_iWheelCount; ++i) lift = std::max(lift, -m_poWheels[i].m_groundDistance);
    frame.m_vPos.y += lift;
    RefreshState();
    // The body takes the final pose first, because the panels restored next belong to it.
    SyncChassisBody(true);
    RestoreDetachableParts();
}

void Vehicle::StopMotion()
{
    CIReference& frame = m_oReference;
    frame.m_vForce = frame.m_vTorque = ZUN::GVector3::ZERO;
    frame.SetVelocity(ZUN::GVector3::ZERO);
    frame.m_vAMomentum = frame.m_vOmega = ZUN::GVector3::ZERO;
    frame.m_linearAcceleration = frame.m_angularAcceleration = ZUN::GVector3::ZERO;
    m_vControlForce = m_vControlTorque = ZUN::GVector3::ZERO;
    // The drivetrain's momentum lives in the wheels' spin and the engine's speed.
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].Reset();
    // The switched-off flag is carried across the engine's reset, so stopping a car does not
    // change whether its engine is off.
    const bool off = m_oEngine.IsSwitchedOff();
    m_oEngine.Reset();
    m_oEngine.SetSwitchedOff(off);
    SyncChassisBody(true);
}

bool Vehicle::IsStateFinite() const
{
    const auto finite = [](const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    const CIReference& frame = m_oReference;
    const ZUN::GQuaternion& q = frame.m_qOrientation;
    // One NaN or infinity here would spread through the following steps, since each builds on the
    // last one's values.
    if (!finite(frame.m_vPos) || !finite(frame.m_vLMomentum) || !finite(frame.m_vAMomentum) || !finite(frame.m_vSpeed) ||
        !(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)))
        return false;
    if (!std::isfinite(m_oEngine.GetSpeed())) return false;
    for (int i = 0; i < m_iWheelCount; ++i) {
        const Wheel& wheel = m_poWheels[i];
        if (!finite(wheel.m_vPos) || !std::isfinite(wheel.GetRotationSpeed())) return false;
    }
    return true;
}

void Vehicle::SetPose(const ZUN::GVector3& position, const ZUN::GQuaternion& orientation, const ZUN::GVector3& velocity)
{
    CIReference& frame = m_oReference;
    // The old pose has to be kept before the frame is overwritten; the panels' movement is worked
    // out from it.
    const ZUN::GMatrix before = PoseMatrix(frame.m_vPos, frame.m_qOrientation);
    frame.m_vPos = position;
    frame.m_qOrientation = orientation;
    frame.UpdateMatrix();
    frame.SetVelocity(velocity);
    // The attached panels jump with the chassis: T becomes T M0^-1 M1.
    ZUN::GMatrix inverse, delta;
    // Without an inverse the panels stay where they are, though the chassis has already moved.
    if (!D3DXMatrixInverse(&inverse, nullptr, &before)) return;
    const ZUN::GMatrix after = PoseMatrix(position, orientation);
    // Undoes the old pose, then applies the new one. Without rotation, a chassis going from x = 10
    // to x = 50 takes a panel at x = 12 to 12 - 10 + 50 = 52.
    D3DXMatrixMultiply(&delta, &inverse, &after);
    for (DetachablePart* p : m_detachableParts) {
        // A panel that has come off is a body of its own and does not follow the jump.
        if (!p->IsEnabled() || !p->IsAttached()) continue;
        ZUN::GVector3 t;
        ZUN::GQuaternion q;
        p->GetBodyTransform(t, q);
        ZUN::GMatrix moved;
        const ZUN::GMatrix m = PoseMatrix(t, q);
        D3DXMatrixMultiply(&moved, &m, &delta);
        ZUN::GQuaternion r;
        D3DXQuaternionRotationMatrix(&r, &moved);
        p->SetBodyTransform({moved.m[3][0], moved.m[3][1], moved.m[3][2]}, QuaternionNormalize(r));
    }
}

// --- The chassis body and the panels

void Vehicle::SyncChassisBody(bool reset)
{
    Object* body = m_pPartsChassisBody;
    if (!body) return;
    const CIReference& frame = m_oReference;
    // The reset comes first so that the pose and velocities set below are what the body ends up
    // with.
    if (reset) body->ResetBody();
    body->Teleport(frame.m_vPos, frame.m_qOrientation);
    body->SetLinearVelocity(frame.m_vSpeed);
    body->SetAngularVelocity(frame.m_vOmega);
    if (reset && m_iWheelCount > 0) {
        const CollisionLib::TerrainFollower* follower = m_poWheels[0].GetTerrainFollower();
        // The body starts its ground search from the triangle under wheel 0; -1 stands for no
        // known triangle.
        body->SetSurfaceTriangle(follower ? follower->GetTriangleIndex() : -1);
    }
}

void Vehicle::RestoreDetachableParts()
{
    if (Object* body = m_pPartsChassisBody) {
        // The body is moved to the frame before the panels are switched off and on, so Enable
        // works with the chassis in its new place.
        SyncChassisBody(false);
        if (!body->HasSurfaceTriangle()) body->ResetBody();
    }
    for (DetachablePart* p : m_detachableParts) {
        if (!p->IsEnabled() || !p->IsAttached()) continue;
        p->Disable();
        p->Enable();
    }
}

void Vehicle::CreateDetachableParts(Object* chassisBody)
{
    // Runs once per vehicle: a second call does nothing until DeleteDetachableParts has cleared
    // the body pointer.
    if (m_pPartsChassisBody || !chassisBody || !m_pVehicleProperties) return;
    m_pPartsChassisBody = chassisBody;
    // The catalogue entry caches the parts' shapes and surfaces for every car of the model.
    auto& records = const_cast<VehicleProperties*>(m_pVehicleProperties)->detachablePart;
    for (DetachablePartProperties& record : records) {
        DetachablePart* part = MemNew<DetachablePart>(chassisBody, record, m_pWorld);
        if (!part) continue;
        // Keeps the list sorted by id: with 3 and 7 present, 5 moves from index 2 to 1. The state
        // walk writes the panels in list order without their ids, so the order must not hang on
        // the order of the records. Equal ids keep their record order.
        size_t at = m_detachableParts.Count();
        while (at > 0 && m_detachableParts[at - 1]->GetId() > part->GetId()) --at;
        m_detachableParts.InsertAt(at, part);
    }
}

void Vehicle::DeleteDetachableParts()
{
    for (DetachablePart* p : m_detachableParts) MemDeleteObject(p);
    m_detachableParts.Clear();
    // The vehicle owns the panels but not the chassis body, which is only forgotten here.
    m_pPartsChassisBody = nullptr;
}

DetachablePart* Vehicle::FindDetachablePart(uint64_t id) const
{
    for (DetachablePart* p : m_detachableParts)
        if (p->GetId() == id) return p;
    return nullptr;
}

void Vehicle::UpdateDetachableParts()
{
    for (DetachablePart* p : m_detachableParts) p->Update();
}

} // namespace Physics
