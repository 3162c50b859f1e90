// The suspensions: set-up, the per-step force, integration, limits and ground contact, the
// wheel frame of the three kinds, and their states on bit streams.
#include "libs/physics/Suspension.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/DampedResponse.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Wheel.h"
#include "libs/physics/StateRanges.h"
#include "platform/engine/Hash.h"

namespace Physics {

namespace {

// Bounds of every suspension state: a travel, a speed and a share no suspension exceeds.
using StateRanges::kCompressionRange;
using StateRanges::kCompressionSpeedRange;
using StateRanges::kEfficiencyRange;

constexpr float kHalfPi = 1.5707964f;

// The arc sine cut at ±0.9999 to ±π/2.
float CutArcSine(float x)
{
    // The cut also catches arguments beyond ±1, where asin would return NaN. The swing arm's
    // height ratio can get there when the asked height is larger than the arm is long.
    if (x < -0.9999f) return -kHalfPi;
    if (x > 0.9999f) return kHalfPi;
    return std::asin(x);
}

// v taken as a row vector times the frame's rotation.
ZUN::GVector3 Rotate(const ZUN::GVector3& v, const ZUN::GMatrix& m)
{
    // Only the rotation is applied, so a caller that turns a point, as UpdateWheelFrame does with
    // the hub, adds the frame's position itself.
    ZUN::GVector3 out;
    return v.TransformNormal(out, m);
}

// With row vectors, the rows of a rotation are the rotated axes: row 0 is the side, row 1 up and
// row 2 forward.
ZUN::GVector3 Row(const ZUN::GMatrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b) { return CollisionLib::CrossProduct(a, b); }

} // namespace

ZUN_METADATA_DEFINE(Suspension::Properties, "Physics::Suspension::Properties")
{
    using P = Suspension::Properties;
    c.Member("m_springStiffness", &P::m_springStiffness);
    c.Member("m_maxCompression", &P::m_maxCompression);
    c.Member("m_extraCompression", &P::m_extraCompression);
    c.Member("m_maxSpeed", &P::m_maxSpeed);
    c.Member("m_restCompression", &P::m_restCompression);
    c.Member("m_damperProperties", &P::m_damperProperties);
}

ZUN_METADATA_DEFINE(Suspension::Backupable, "Physics::Suspension::Backupable")
{
    using B = Suspension::Backupable;
    c.Member("m_compression", &B::m_compression);
    c.Member("m_compressionSpeed", &B::m_compressionSpeed);
    c.Member("m_efficiency", &B::m_efficiency);
    c.Member("m_damperEfficiency", &B::m_damperEfficiency);
}

ZUN_METADATA_DEFINE(Suspension, "Physics::Suspension")
{
    using S = Suspension;
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &S::GetClassIdValue);
    c.Member("m_properties", &S::m_properties);
    c.Member("m_backupable", &S::m_backupable);
    c.Member("m_wheelNeutralPosition", &S::m_wheelNeutralPosition);
    c.Member("m_direction", &S::m_direction);
    c.Member("m_restLoad", &S::m_restLoad);
    c.Member("m_restCompression", &S::m_restCompression);
    c.Member("m_preloadCompression", &S::m_preloadCompression);
    c.Member("m_toGroundCompression", &S::m_toGroundCompression);
    c.Member("m_rake", &S::m_rake);
    c.Member("m_minCompression", &S::m_minCompression);
    c.Member("m_maxCompression", &S::m_maxCompression);
    c.Member("m_handleToCMOffset", &S::m_handleToCMOffset);
    c.Member("m_handleToChassisOffset", &S::m_handleToChassisOffset);
    c.Member("m_suspensionToHandleOffset", &S::m_suspensionToHandleOffset);
    c.Member("m_spokeToCMOffset", &S::m_spokeToCMOffset);
    c.Member("m_spokeToHandleOffset", &S::m_spokeToHandleOffset);
    c.Member("m_spokeToSuspensionOffset", &S::m_spokeToSuspensionOffset);
    c.Member("m_spokeToWheelOffset", &S::m_spokeToWheelOffset);
    c.Member("m_hubPosition", &S::m_hubPosition);
    c.Member("m_spokeToSuspensionArm", &S::m_spokeToSuspensionArm);
    c.Member("m_load", &S::m_load);
    // The class is abstract, since ComputeGeometry is pure virtual, so it can't be instantiated.
    // The three kinds below register as its children with struct ids of their own.
    c.NoInstancer();
}

ZUN_METADATA_DEFINE(CarVerticalSuspension, "Physics::CarVerticalSuspension")
{
    // The string is the one this class's GetClassId hashes. The two ids stay equal only while both
    // spell it alike, and the same holds for the two bike kinds.
    c.Parent<Suspension>().StructId(ZUN::Hash64("CarVerticalSuspension"));
}

ZUN_METADATA_DEFINE(BikeFork, "Physics::BikeFork")
{
    c.Parent<Suspension>().StructId(ZUN::Hash64("BikeFork"));
}

ZUN_METADATA_DEFINE(BikeSwingArm, "Physics::BikeSwingArm")
{
    c.Parent<Suspension>().StructId(ZUN::Hash64("BikeSwingArm"));
}

// --- Properties

Suspension::Properties::Properties(const Properties& other) { *this = other; }

// The copy constructor runs this too. Its members already hold their defaults by then, so
// m_damperProperties is null and not an arbitrary pointer when the clone is made.
Suspension::Properties& Suspension::Properties::operator=(const Properties& other)
{
    // Without this check a self-assignment would clone the damper record onto itself.
    if (this == &other) return *this;
    m_springStiffness = other.m_springStiffness;
    m_maxCompression = other.m_maxCompression;
    m_extraCompression = other.m_extraCompression;
    m_maxSpeed = other.m_maxSpeed;
    m_restCompression = other.m_restCompression;
    m_oscillatorIntegration = other.m_oscillatorIntegration;
    SetDamperProperties(other.m_damperProperties);
    return *this;
}

Suspension::Properties::~Properties() { SetDamperProperties(nullptr); }

void Suspension::Properties::SetDamperProperties(const Damper::Properties* properties)
{
    if (!properties) {
        if (m_damperProperties) MemDeleteObject(m_damperProperties);
        m_damperProperties = nullptr;
        return;
    }
    // The held record is offered as the destination, and the returned pointer must be stored
    // because it may be a different object from the one passed in.
    m_damperProperties = Damper::CloneProperties(*properties, m_damperProperties);
}

// --- Set-up

Suspension::Suspension()
{
    m_steerMatrix.SetIdentity();
    RestoreEfficiency();
}

Suspension::~Suspension()
{
    // The damper is owned and goes with the suspension. The wheel is only pointed to and is left
    // alone.
    if (m_damper) MemDeleteObject(m_damper);
}

uint64_t Suspension::GetClassId() const { return ZUN::Hash64("Suspension"); }
uint64_t CarVerticalSuspension::GetClassId() const { return ZUN::Hash64("CarVerticalSuspension"); }
uint64_t BikeFork::GetClassId() const { return ZUN::Hash64("BikeFork"); }
uint64_t BikeSwingArm::GetClassId() const { return ZUN::Hash64("BikeSwingArm"); }

bool Suspension::SetProperties(const Properties& properties, float restLoad)
{
    const Damper::Properties* dp = properties.m_damperProperties;
    // Every data file names a damper: a record without one would leave no force law.
    if (!dp) return false;
    // A damper of the same class is kept and merely given the new values further down. Otherwise
    // the replacement is created before the old one is deleted, so a failed creation returns with
    // the suspension unchanged.
    if (!m_damper || m_damper->GetProperties().GetClassId() != dp->GetClassId()) {
        Damper* created = dp->CreateDamper();
        if (!created) return false;
        if (m_damper) MemDeleteObject(m_damper);
        m_damper = created;
    }
    m_properties = properties;
    m_damper->SetProperties(*dp);
    m_minCompression = 0.0f;
    // This sum holds until ApplyGeometry, which overwrites it with the geometry's own
    // maxCompression.
    m_maxCompression = properties.m_maxCompression + properties.m_extraCompression;
    // The load must be stored before the next step, because both setters divide it by the spring
    // stiffness.
    m_restLoad = restLoad;
    // A rest compression of zero or more fixes the preload. A negative one keeps the preload the
    // suspension already has and derives the rest compression from it, without calling
    // OnRestCompressionChanged.
    if (properties.m_restCompression >= 0.0f) SetRestCompression(properties.m_restCompression);
    else SetPreloadCompression(m_preloadCompression);
    return true;
}

void Suspension::SetRestCompression(float x)
{
    m_restCompression = x;
    // Solves stiffness * (rest + preload) = load, so the spring alone carries the load at rest.
    // With 4000 N, 50000 N/m and a rest compression of 0.05 m, the preload is 0.08 - 0.05 = 0.03
    // m. The stiffness must not be zero.
    m_preloadCompression = m_restLoad / m_properties.m_springStiffness - x;
    OnRestCompressionChanged();
}

void Suspension::SetPreloadCompression(float x)
{
    m_preloadCompression = x;
    // The same balance solved for the rest compression: 4000 N on 50000 N/m with a preload of 0.03
    // m gives 0.05 m.
    m_restCompression = m_restLoad / m_properties.m_springStiffness - x;
}

void Suspension::SetRake(float angle)
{
    m_rake = angle;
    // A unit vector in the chassis' upright lengthwise plane. Rake 0 points straight up; the
    // bikes' -0.463 gives about (0, 0.895, -0.447), up and to the rear. FillSteerMatrix relies on
    // the unit length.
    m_direction = {0.0f, std::cos(angle), std::sin(angle)};
}

// Copies the stored geometry into the fields the step works with. SetGeometry and CopyGeometryFrom
// change nothing there until this runs. Both offsets that a fork shifts in
// OnRestCompressionChanged are set afresh here, so that shift has to come afterwards.
void Suspension::ApplyGeometry()
{
    const Geometry& g = m_geometry;
    if (m_wheel) {
        m_wheel->SetRadius(g.wheelRadius);
        m_wheel->SetWidth(g.wheelWidth);
    }
    m_handleToChassisOffset = g.handleToChassisOffset;
    m_suspensionToHandleOffset = g.suspensionToHandleOffset;
    m_spokeToSuspensionOffset = g.spokeToSuspensionOffset;
    m_spokeToHandleOffset = m_spokeToSuspensionOffset + m_suspensionToHandleOffset;
    m_spokeToSuspensionArm = g.spokeToSuspensionArm;
    m_spokeToWheelOffset = m_spokeToSuspensionOffset;
    // The wheel's centre lies half a width further out than the spoke, on whichever side the spoke
    // is: x = -0.7 with a width of 0.2 becomes -0.8. A spoke at x = 0, as on a bike, stays in the
    // middle.
    const float halfWidth = g.wheelWidth * 0.5f;
    if (m_spokeToWheelOffset.x < 0.0f) m_spokeToWheelOffset.x -= halfWidth;
    else if (m_spokeToWheelOffset.x > 0.0f) m_spokeToWheelOffset.x += halfWidth;
    m_maxCompression = g.maxCompression;
    SetRake(g.rake);
}

void Suspension::SetHandleToCMOffset(const ZUN::GVector3& v)
{
    m_handleToCMOffset = v;
    // Reads the record, so SetProperties must come first. The offset is built from v on each call,
    // so repeated calls don't add the extra compression up.
    m_handleToCMOffset.y += m_properties.m_extraCompression;
}

// Poses the suspension at rest compression with the wheel straight, takes the hub from
// ComputeGeometry and lowers it by the wheel radius to the tyre's bottom. Steering and compression
// are put back afterwards, but m_hubPosition, m_worldDirection and any steering matrix that was
// filled keep the rest pose until the next ComputeGeometry.
void Suspension::ComputeNeutralWheelPosition()
{
    CReference identity;
    const bool steered = m_wheel && m_wheel->m_bIsSteering;
    const float steer = m_wheel ? m_wheel->m_sData.fSteer : 0.0f;
    if (steered) m_wheel->SetSteer(0.0f);
    const float compression = m_backupable.m_compression;
    m_backupable.m_compression = m_restCompression;
    ZUN::GVector3 direction, axis;
    ComputeGeometry(identity, direction, axis, m_wheelNeutralPosition);
    if (m_wheel) m_wheelNeutralPosition.y -= m_wheel->m_fWheelRadius;
    m_backupable.m_compression = compression;
    if (steered) m_wheel->SetSteer(steer);
}

// --- The step

void Suspension::ComputeForce()
{
    const float x = m_backupable.m_compression;
    const float k = m_properties.m_springStiffness;
    // The preload acts only while the spring is compressed.
    if (x > 0.0f) m_load += k * (x + m_preloadCompression) * m_backupable.m_efficiency;
    else m_load += k * x * m_backupable.m_efficiency;
    // Kept without the damage factor, which enters only the load on the next line. Integrate reads
    // this undamaged value.
    m_damperForce = m_damper ? m_damper->ComputeForce(m_backupable.m_compressionSpeed) : 0.0f;
    m_load += m_damperForce * m_backupable.m_damperEfficiency;
    m_force = m_worldDirection * m_load;
}

// Moves the compression by one step using the load from ComputeForce, which must have run first.
// The result may lie outside the travel; ApplyLimits brings it back.
void Suspension::Integrate(float dt)
{
    const float mass = m_wheel ? m_wheel->GetProperties().fMass : 0.0f;
    // The load that pushes the chassis up pushes the wheel away from it, hence the minus sign.
    // Without a wheel or a mass the speed simply carries on, which avoids a division by zero.
    const float a = mass > 0.0f ? -m_load / mass : 0.0f;
    const float vmax = m_properties.m_maxSpeed;
    float& x = m_backupable.m_compression;
    float& v = m_backupable.m_compressionSpeed;
    if (!m_properties.m_oscillatorIntegration) {
        const float vOld = v;
        const float vNew = vOld + a * dt;
        // A speed that would change sign stops at zero for this step, so a strong damper can't
        // throw the wheel back. From 1 m/s with -200 m/s² over 0.01 s the new speed would be -1;
        // instead the wheel moves 0.005 m and stops. The next step starts from zero and may move
        // either way.
        if (vNew * vOld < 0.0f) {
            x += dt * 0.5f * vOld;
            v = 0.0f;
        } else if (vNew > vmax) {
            // The distance uses the mean of the old and the limited speed, so position and speed
            // agree at the limit.
            x += dt * 0.5f * (vOld + vmax);
            v = vmax;
        } else if (vNew < -vmax) {
            x += dt * 0.5f * (vOld - vmax);
            v = -vmax;
        } else {
            x += dt * (vOld + 0.5f * a * dt);
            v = vNew;
        }
        return;
    }
    // Turns the damper's force into a coefficient at the current speed. It must be taken before v
    // changes, as the force belongs to the old speed; near standstill the division is skipped.
    const float c = std::fabs(v) > 1e-7f ? m_damperForce / v : 0.0f;
    v = std::clamp(v + a * dt, -vmax, vmax);
    DampedResponse filter;
    filter.SetParameters(m_properties.m_springStiffness, c);
    filter.SetValue(x);
    filter.SetVelocity(v);
    x = filter.Step(0.0f, dt);
    SetCompressionSpeed(filter.GetVelocity());
}

void Suspension::UpdateGroundContact()
{
    if (!m_wheel) return;
    const ContactPatch& patch = m_wheel->GetContactPatch();
    const ZUN::GVector3& n = patch.GetNormal();
    // How far the ground stands above the probe point along its normal: positive when the probe is
    // below the surface, negative when it is in the air.
    const float delta = n.Dot(patch.GetPosition() - m_wheel->m_vProbePosition);
    const float along = n.Dot(m_worldDirection);
    // Converts the distance along the normal into travel along the suspension axis: 0.02 m with
    // along = 0.8 needs 0.025 m. Where the axis is nearly parallel to the ground or points into
    // it, the large negative value stands for no push, and the clamp below turns it into the
    // minimum.
    const float p = along > 0.01f ? delta / along : -1000.0f;
    m_toGroundCompression = m_restCompression + p;
    // A wheel up to 5 cm above the surface still counts as touching.
    const bool onGround = delta >= -0.05f;
    m_wheel->SetOnGround(onGround);
    // Must be taken before the clamp, which would hide it. With a maximum of 0.2 m and ground
    // asking for 0.23 m, the excess is 0.03 m and the compression is held at 0.2 m.
    const float excess =
        onGround && m_toGroundCompression > m_maxCompression ? m_toGroundCompression - m_maxCompression : 0.0f;
    // std::clamp requires its lower bound not to exceed the upper one, so the inner max covers a
    // maximum compression below the minimum.
    m_toGroundCompression = std::clamp(m_toGroundCompression, m_minCompression, std::max(m_minCompression, m_maxCompression));
    m_wheel->SetUnderground(excess);
    m_wheel->SetGroundDistance(-delta);
}

// Runs after Integrate and UpdateGroundContact. The upper stop comes first, then the ground, then
// the lower stop; as the ground's compression is already clamped, a wheel on the ground is lifted
// by the second case and the last one serves a wheel in the air.
void Suspension::ApplyLimits()
{
    float& x = m_backupable.m_compression;
    if (x > m_maxCompression) {
        m_backupable.m_compressionSpeed = 0.0f;
        x = m_maxCompression;
    } else if (m_toGroundCompression > x && m_wheel && m_wheel->m_bOnGround) {
        const ZUN::GVector3& n = m_wheel->GetContactPatch().GetNormal();
        const float up = n.Dot(m_wheel->m_vUp);
        if (up != 0.0f) {
            // The compression speed at which the contact point stops moving into the ground. On
            // flat ground with the chassis falling at 2 m/s it is 2 m/s. It only ever raises the
            // present speed, so a wheel already compressing faster isn't slowed.
            const float u = -n.Dot(m_wheel->m_vSpeed) / up;
            if (u > m_backupable.m_compressionSpeed) SetCompressionSpeed(u);
        }
        x = m_toGroundCompression;
    } else if (x < m_minCompression) {
        m_backupable.m_compressionSpeed = 0.0f;
        x = m_minCompression;
    }
}

// Places the wheel in the world. ComputeGeometry comes first because it also refreshes
// m_worldDirection, which ComputeForce and UpdateGroundContact use, and that happens even without
// a wheel.
void Suspension::UpdateWheelFrame(const CReference& frame)
{
    ZUN::GVector3 d, a, hub;
    ComputeGeometry(frame, d, a, hub);
    const ZUN::GVector3 p = Rotate(hub, frame.m_mRotation) + frame.m_vPos;
    const ZUN::GVector3 n = m_wheel ? m_wheel->GetContactPatch().GetNormal() : ZUN::GVector3{0.0f, 1.0f, 0.0f};
    // Turns the rolling direction and axis within the wheel's own plane until the direction lies
    // along the ground and the axis is as near the normal as that plane allows. With da = 0.6 and
    // db = 0.8 the axis is 0.6d + 0.8a and the direction 0.8d - 0.6a, whose part along the normal
    // is zero.
    const float da = d.Dot(n), db = a.Dot(n);
    const float q = da * da + db * db;
    ZUN::GVector3 s;
    // When the normal is almost along the axle, as with a bike lying on its side, neither vector
    // has a usable part along it and the division would blow up. The chassis axes are used
    // instead.
    if (q > 0.001f) {
        const float r = 1.0f / std::sqrt(q);
        const ZUN::GVector3 axis = (da * d + db * a) * r;
        const ZUN::GVector3 dir = (db * d - da * a) * r;
        // The side vector lies in the ground plane, so on a leaning wheel it isn't at right angles
        // to the axis.
        s = Cross(n, dir);
        d = dir;
        a = axis;
    } else {
        d = Row(frame.m_mRotation, 2);
        s = Row(frame.m_mRotation, 0);
        a = Row(frame.m_mRotation, 1);
    }
    if (!m_wheel) return;
    const ZUN::GVector3 contact = p - a * m_wheel->m_fWheelRadius;
    // The speed of a point fixed to the chassis at the contact. The compression speed isn't part
    // of it, and ApplyLimits relies on that when it works out the speed the ground demands.
    const ZUN::GVector3 v = frame.m_vSpeed + Cross(frame.m_vOmega, contact - frame.m_vPos);
    m_wheel->SetPosition(contact);
    m_wheel->SetFrame(d, a, s);
    m_wheel->SetSpeed(v);
}

// --- State and damage

void Suspension::Reset()
{
    // Damage survives a reset: the two efficiencies are untouched and need RestoreEfficiency.
    m_load = 0.0f;
    m_force = ZUN::GVector3::ZERO;
    m_toGroundCompression = 0.0f;
    ResetCompression();
}

void Suspension::ResetCompression()
{
    m_backupable.m_compression = m_restCompression;
    m_backupable.m_compressionSpeed = 0.0f;
}

void Suspension::RestoreEfficiency()
{
    m_backupable.m_efficiency = 1.0f;
    m_backupable.m_damperEfficiency = 1.0f;
}

// The damage replaces the earlier one and does not add to it: 0.3 leaves an efficiency of 0.7, and
// 1 or more leaves none.
void Suspension::SetSpringDamage(float x) { m_backupable.m_efficiency = std::clamp(1.0f - x, 0.0f, 1.0f); }
void Suspension::SetDamperDamage(float x) { m_backupable.m_damperEfficiency = std::clamp(1.0f - x, 0.0f, 1.0f); }

void Suspension::SetCompressionSpeed(float x)
{
    // The limit must not be negative, or the bounds given to std::clamp would be the wrong way
    // round.
    m_backupable.m_compressionSpeed = std::clamp(x, -m_properties.m_maxSpeed, m_properties.m_maxSpeed);
}

void Suspension::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    using CollisionLib::WriteStateValue;
    // ReadStateFrom must take the same four values in the same order with the same ranges. In the
    // compact form a step of the compression is about 0.3 mm, 20 m over 16 bits.
    WriteStateValue(stream, m_backupable.m_compression, kCompressionRange, compact);
    WriteStateValue(stream, m_backupable.m_compressionSpeed, kCompressionSpeedRange, compact);
    WriteStateValue(stream, m_backupable.m_efficiency, kEfficiencyRange, compact);
    WriteStateValue(stream, m_backupable.m_damperEfficiency, kEfficiencyRange, compact);
}

bool Suspension::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    using CollisionLib::ReadStateValue;
    // Everything is read into a local copy and stored only once the whole record has passed, so a
    // failed read can't leave a half-changed state.
    Backupable b;
    b.m_compression = ReadStateValue(stream, kCompressionRange, compact);
    b.m_compressionSpeed = ReadStateValue(stream, kCompressionSpeedRange, compact);
    b.m_efficiency = ReadStateValue(stream, kEfficiencyRange, compact);
    b.m_damperEfficiency = ReadStateValue(stream, kEfficiencyRange, compact);
    if (stream.ReadFailed() || !std::isfinite(b.m_compression) || !std::isfinite(b.m_compressionSpeed) ||
        !std::isfinite(b.m_efficiency) || !std::isfinite(b.m_damperEfficiency))
        return false;
    m_backupable = b;
    // The steering matrix isn't in the record. It starts from identity until ComputeGeometry fills
    // it again, and an unsteered car wheel never does.
    m_steerMatrix.SetIdentity();
    return true;
}

// --- The three kinds

void Suspension::FillSteerMatrix(float c, float n)
{
    // Turns about the raked axis, which itself stays in place as row 1. Without rake, c = 0.8 and
    // n = 0.6 give the side (0.8, 0, 0.6) and the forward direction (-0.6, 0, 0.8). The fourth row
    // and column keep their identity values.
    const float d = m_direction.y, e = m_direction.z;
    float(&m)[4][4] = m_steerMatrix.m;
    m[0][0] = c, m[0][1] = -e * n, m[0][2] = d * n;
    m[1][0] = 0.0f, m[1][1] = d, m[1][2] = e;
    m[2][0] = -n, m[2][1] = -e * c, m[2][2] = d * c;
}

void CarVerticalSuspension::ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                                            ZUN::GVector3& hub)
{
    // How far the wheel hangs below its highest point: with a maximum of 0.2 m and a compression
    // of 0.05 m, it is 0.15 m down.
    const float travel = m_maxCompression - m_backupable.m_compression;
    m_hubPosition = {0.0f, -travel, 0.0f};
    hub = m_spokeToWheelOffset + m_hubPosition;
    if (m_wheel && m_wheel->m_bIsSteering) {
        const float s = m_wheel->m_sData.fSteer;
        // Small angles count as straight ahead.
        float c = 1.0f, n = 0.0f;
        if (std::fabs(s) > 0.01f) {
            c = std::cos(s);
            n = std::sin(s);
        }
        FillSteerMatrix(c, n);
        m_worldDirection = Rotate(Row(m_steerMatrix, 1), frame.m_mRotation);
        m_hubPosition = Rotate(m_hubPosition, m_steerMatrix);
        // The wheel's offset turns with the steering, so the hub swings around the mount. The
        // mount's own offset is added after this and doesn't turn.
        hub = Rotate(hub, m_steerMatrix);
        axis = m_worldDirection;
        direction = Rotate(Row(m_steerMatrix, 2), frame.m_mRotation);
    } else {
        m_worldDirection = Row(frame.m_mRotation, 1);
        axis = m_worldDirection;
        direction = Row(frame.m_mRotation, 2);
    }
    hub += m_handleToCMOffset;
    m_hubPosition += m_handleToCMOffset;
}

namespace {

Suspension::Geometry BikeGeometry()
{
    // Starting values for both bike kinds. They reach the working fields through ApplyGeometry,
    // unless SetGeometry or CopyGeometryFrom has replaced them by then.
    Suspension::Geometry g;
    g.wheelRadius = 0.306f;
    g.wheelWidth = 0.264f;
    g.handleToChassisOffset = {0.0f, 0.909f, 1.115f};
    g.spokeToSuspensionOffset = {0.0f, -0.688f, 0.0f};
    g.maxCompression = 0.0f;
    g.spokeToSuspensionArm = 0.688f;
    g.rake = -0.463f;
    return g;
}

} // namespace

BikeFork::BikeFork() { m_geometry = BikeGeometry(); }

void BikeFork::OnRestCompressionChanged()
{
    // Makes the given offset mean the wheel's place at rest. With a maximum of 0.12 m and a rest
    // compression of 0.04 m the offset rises by 0.08 m, which the travel in ComputeGeometry takes
    // away again at rest. The shift adds to the fields, so a second call without ApplyGeometry in
    // between shifts them twice.
    const float delta = m_maxCompression - m_restCompression;
    m_spokeToSuspensionOffset.y += delta;
    m_spokeToWheelOffset.y += delta;
}

void BikeFork::ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                               ZUN::GVector3& hub)
{
    const float travel = m_maxCompression - m_backupable.m_compression;
    m_hubPosition = m_spokeToWheelOffset;
    // The travel runs along the fork's own upright axis, and the steering matrix then tilts it to
    // the rake. m_hubPosition stays in fork coordinates here; only hub is turned and moved to the
    // mount.
    m_hubPosition.y -= travel;
    const float s = m_wheel ? m_wheel->m_sData.fSteer : 0.0f;
    FillSteerMatrix(std::cos(s), std::sin(s));
    m_worldDirection = Rotate(Row(m_steerMatrix, 1), frame.m_mRotation);
    hub = Rotate(m_hubPosition, m_steerMatrix) + m_handleToCMOffset;
    axis = m_worldDirection;
    direction = Rotate(Row(m_steerMatrix, 2), frame.m_mRotation);
}

BikeSwingArm::BikeSwingArm() { m_geometry = BikeGeometry(); }

void BikeSwingArm::OnRestCompressionChanged()
{
    // Depends on the arm length and offset that ApplyGeometry sets, so it must be worked out again
    // after either changes.
    m_neutralArmAngle = m_spokeToSuspensionArm != 0.0f ? CutArcSine(m_spokeToSuspensionOffset.y / m_spokeToSuspensionArm) : 0.0f;
}

void BikeSwingArm::ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                                   ZUN::GVector3& hub)
{
    // A zero arm is refused at set-up; here it only keeps the arm at neutral.
    const float r = m_spokeToSuspensionArm != 0.0f
                        ? (m_backupable.m_compression + m_spokeToSuspensionOffset.y - m_restCompression) / m_spokeToSuspensionArm
                        : 0.0f;
    // At rest compression both angles are equal and the arm isn't turned. With an arm of 0.5 m, an
    // offset of -0.2 m and 0.05 m more than rest, the ratio goes from -0.4 to -0.3 and the angle
    // is -0.412 + 0.305, about -0.107 rad, which lifts a wheel behind the pivot by that 0.05 m.
    const float angle = m_neutralArmAngle - CutArcSine(r);
    const float c = std::cos(angle), n = std::sin(angle);
    float(&m)[4][4] = m_steerMatrix.m;
    m[0][0] = 1.0f, m[0][1] = 0.0f, m[0][2] = 0.0f;
    m[1][0] = 0.0f, m[1][1] = c, m[1][2] = -n;
    m[2][0] = 0.0f, m[2][1] = n, m[2][2] = c;
    m_hubPosition = Rotate(m_spokeToWheelOffset, m_steerMatrix);
    hub = m_hubPosition + m_handleToCMOffset;
    // The arm's turn moves only the hub. Force axis and rolling direction stay those of the
    // chassis, so the wheel's frame doesn't pitch with the arm.
    m_worldDirection = Row(frame.m_mRotation, 1);
    axis = m_worldDirection;
    direction = Row(frame.m_mRotation, 2);
}

} // namespace Physics
