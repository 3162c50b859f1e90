// The MX rider's spring, fall tests and integration.
#include "libs/physics/MXRider.h"

#include <cmath>

#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

// Keeps a point-mass rider in step with the bike and decides when it comes off. Init copies the
// properties and caches the fall angle's cosine. UpdateForces rebuilds the rider's frame, derives
// the rest position and rest speed from it, and turns the gap to them into Force. The fall test
// reads that Force before the chassis receives the reaction and the rider's own motion is
// integrated. UpdateRiderFrame has to run before either rest value is computed, because both read
// m_riderFrame.
ZUN_METADATA_DEFINE(MXRiderProperties, "Physics::MXRider::Properties")
{
    using P = MXRiderProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("Mass", &P::Mass);
    c.Member("Stiffness", &P::Stiffness);
    c.Member("Damp", &P::Damp);
    c.Member("Offset", &P::Offset);
    c.Member("GfxOffset", &P::GfxOffset);
    c.Member("DeltaOffset", &P::DeltaOffset);
    c.Member("FallForceLimit", &P::FallForceLimit);
    c.Member("FallSideAngle", &P::FallSideAngle).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("FallSideForceLimit", &P::FallSideForceLimit);
    c.Member("FallHorizontalForceLimit", &P::FallHorizontalForceLimit);
    c.Member("FallVerticalForceLimit", &P::FallVerticalForceLimit);
    c.Member("StablePositionBlend", &P::StablePositionBlend);
}

ZUN_METADATA_DEFINE(MXRider, "Physics::MXRider")
{
    c.Parent<Rider>().StructId(ZUN::Hash64("MXRider"));
    c.Member("Force", &MXRider::Force);
    c.NoInstancer();
}

template struct VehicleElementPropertiesOf<MXRiderProperties, MXRider>;

namespace {

// A zero vector comes back unchanged, which avoids a division by zero.
ZUN::GVector3 Normalised(const ZUN::GVector3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

ZUN::GVector3 MatrixRow(const ZUN::GMatrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

void SetMatrixRow(ZUN::GMatrix& m, int row, const ZUN::GVector3& v)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

// v without its part along the unit axis a.
ZUN::GVector3 WithoutPartAlong(const ZUN::GVector3& v, const ZUN::GVector3& a) { return v - a * a.Dot(v); }

} // namespace

uint64_t MXRider::GetClassId() const { return ZUN::Hash64("MXRider"); }

void MXRider::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // Properties of another type make the cast null, and the values already in m_properties stay
    // in force.
    if (const auto* own = dynamic_cast<const Properties*>(&properties)) m_properties = *own;
    // Cached so that ShouldFall can compare it directly with a dot product of unit vectors.
    m_fCosFallSideAngle = std::cos(m_properties.FallSideAngle);
    Rider::Init(vehicle, m_properties);
}

// Forward is the chassis heading, joined above 1 m/s by the travel direction, with its vertical
// part cut to 0.4. At low speed a 30 degree pitch (y 0.5, horizontal 0.87) becomes y 0.2, about 13
// degrees. Up is made perpendicular to forward before the cross product, so the three rows stay
// orthogonal.
void MXRider::UpdateRiderFrame()
{
    const Vehicle& v = *m_vehicle;
    const CReference& chassis = v.m_oReference;
    ZUN::GVector3 f = FrameForward(chassis);
    if (v.m_fSpeed > 1.0f) f += v.m_vDirection * (1.0f / v.m_fSpeed);
    f.y *= 0.4f;
    f = Normalised(f);
    const ZUN::GVector3 u = Normalised(WithoutPartAlong(FrameUp(chassis), f));
    SetMatrixRow(m_riderFrame, 2, f);
    SetMatrixRow(m_riderFrame, 1, u);
    SetMatrixRow(m_riderFrame, 0, CollisionLib::CrossProduct(u, f));
}

// Blends the offset carried by the chassis with the same up and forward amounts laid along the
// rider's frame. The weight shift is added after the blend, so it follows the chassis axes
// whatever StablePositionBlend is.
ZUN::GVector3 MXRider::ComputeRestPosition() const
{
    const CReference& chassis = m_vehicle->m_oReference;
    const Properties& p = m_properties;
    const ZUN::GVector3 fixed = FrameToWorld(chassis, p.Offset);
    const ZUN::GVector3 turned = MatrixRow(m_riderFrame, 1) * p.Offset.y + MatrixRow(m_riderFrame, 2) * p.Offset.z;
    ZUN::GVector3 offset = fixed * (1.0f - p.StablePositionBlend) + turned * p.StablePositionBlend;
    offset += FrameToWorld(chassis, p.DeltaOffset * RiderPosition);
    // The rider always sits on the chassis' vertical centre plane.
    offset = WithoutPartAlong(offset, FrameRight(chassis));
    return chassis.m_vPos + offset;
}

// Rigid-body speed at q, with the part along the frame's side axis swapped for the centre's.
// Rolling at 2 rad/s moves a point 1 m above the centre sideways at 2 m/s; the swap removes that,
// so roll alone does not drag the rider across.
ZUN::GVector3 MXRider::ComputeRestSpeed(const ZUN::GVector3& q) const
{
    const CReference& chassis = m_vehicle->m_oReference;
    ZUN::GVector3 v = chassis.m_vSpeed + CollisionLib::CrossProduct(chassis.m_vOmega, q - chassis.m_vPos);
    const ZUN::GVector3 a = MatrixRow(m_riderFrame, 0);
    return v + a * (chassis.m_vSpeed - v).Dot(a);
}

void MXRider::Reset()
{
    RiderPosition = 0.0f;
    Force = ZUN::GVector3::ZERO;
    m_transform = ZUN::GMatrix::IDENTITY;
    // Without a vehicle the method ends before m_bInitialised is set, so a rider never yet placed
    // is placed by UpdateForces.
    if (!m_vehicle) return;
    UpdateRiderFrame();
    Position = ComputeRestPosition();
    Speed = ComputeRestSpeed(Position);
    IsFallen = false;
    m_bInitialised = true;
    // This assignment replaces the whole matrix, so the translation row must be written after it.
    m_transform = m_vehicle->m_oReference.m_mRotation;
    m_transform.m[3][0] = Position.x;
    m_transform.m[3][1] = Position.y;
    m_transform.m[3][2] = Position.z;
    m_transform.m[3][3] = 1.0f;
}

void MXRider::UpdateControls(float dt) { m_fLastStep = dt; }

// Expects the whole spring force in Force, side part included. The horizontal and vertical limits
// use world axes, and a force exactly at a limit does not throw the rider.
bool MXRider::ShouldFall() const
{
    const Properties& p = m_properties;
    const ZUN::GVector3& f = Force;
    const float magnitude = f.Length();
    if (p.FallForceLimit > 0.0f && magnitude > p.FallForceLimit) return true;
    if (p.FallHorizontalForceLimit > 0.0f && std::sqrt(f.x * f.x + f.z * f.z) > p.FallHorizontalForceLimit) return true;
    if (p.FallVerticalForceLimit > 0.0f && std::fabs(f.y) > p.FallVerticalForceLimit) return true;
    if (!(p.FallSideForceLimit > 0.0f)) return false;
    // Sideways to the travel: the heading and the direction of travel on the ground.
    ZUN::GVector3 heading = FrameForward(m_vehicle->m_oReference);
    ZUN::GVector3 travel = m_vehicle->m_vDirection;
    heading.y = 0.0f;
    travel.y = 0.0f;
    // Almost vertical or almost stopped: the angle means nothing.
    if (!(heading.LengthSq() > 0.1f && travel.LengthSq() > 0.1f)) return false;
    heading = Normalised(heading);
    travel = Normalised(travel);
    // A smaller cosine means a wider angle: with a 60 degree limit (0.5), a 70 degree slide gives
    // 0.34 and passes the angle test, but the force must also exceed its limit.
    return m_fCosFallSideAngle > heading.Dot(travel) && magnitude > p.FallSideForceLimit;
}

void MXRider::UpdateForces()
{
    if (!m_vehicle) return;
    if (!m_bInitialised) Reset();
    if (IsFallen) return;
    CIReference& chassis = m_vehicle->m_oReference;
    const Properties& p = m_properties;
    const float dt = StepLength();
    const ZUN::GVector3 side = FrameRight(chassis);
    UpdateRiderFrame();
    // Position and speed are first pulled onto the chassis' centre plane, so sideways drift never
    // stretches the spring.
    Position += side * (chassis.m_vPos - Position).Dot(side);
    Speed += side * (chassis.m_vSpeed - Speed).Dot(side);
    const ZUN::GVector3 target = ComputeRestPosition();
    const ZUN::GVector3 targetSpeed = ComputeRestSpeed(target);
    if (!(p.Mass > 0.0f)) {
        // A rider without mass has nothing to spring: it sits at its rest position and puts
        // no load on the bike (its acceleration would divide by the mass).
        Force = ZUN::GVector3::ZERO;
        Position = target;
        Speed = targetSpeed;
    } else {
        // With the default values, 1 cm of displacement gives 200 N and 0.1 m/s of speed
        // difference gives 500 N.
        Force = (target - Position) * p.Stiffness + (targetSpeed - Speed) * p.Damp;
        // Tested before the side part is removed below, since the limits apply to the full force.
        // On a fall the zeroed force leaves the chassis without a reaction, and the rider moves
        // under gravity alone for this last step.
        if (ShouldFall()) {
            Force = ZUN::GVector3::ZERO;
            IsFallen = true;
        }
        Force = WithoutPartAlong(Force, side);
        // The reaction acts at the rest position, not at the rider's. Gravity enters only the
        // rider's acceleration, so its weight reaches the bike through the spring.
        chassis.AddForceAtPoint(target, -Force);
        const ZUN::GVector3 a = Force * (1.0f / p.Mass) + ZUN::GVector3{0.0f, -Gravity(), 0.0f};
        // Uses the speed from before the step plus half the acceleration, so it must precede the
        // speed update.
        Position += (Speed + a * (dt * 0.5f)) * dt;
        Speed += a * dt;
    }
    const ZUN::GVector3 drawn = Position + FrameToWorld(chassis, p.GfxOffset - p.Offset);
    m_transform.m[3][0] = drawn.x;
    m_transform.m[3][1] = drawn.y;
    m_transform.m[3][2] = drawn.z;
}

} // namespace Physics
