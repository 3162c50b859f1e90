// The driver's body in the seat: springs, boxes, dazement and the head transform.
#include "libs/physics/Driver.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

// Models the driver as a body mass sprung to the chassis and a head mass sprung to a neck that
// rides on the body. Init takes the record and binds the vehicle, and SetHeadHeight attaches the
// body and head frames to the springs and boxes, which UpdateForces needs. Each UpdateForces adds
// the forces, integrates, lets the dazement fade, applies the boxes and stores the offsets;
// GetHeadTransform turns those into a matrix when asked. OnCollision feeds in from the side: a
// hard hit sets the dazement, which weakens the conscious springs until it wears off.
ZUN_METADATA_DEFINE(DriverProperties, "Physics::Driver::Properties")
{
    using P = DriverProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("Weight", &P::Weight);
    c.Member("SkeletonMass", &P::SkeletonMass);
    c.Member("UseMovingHead", &P::UseMovingHead);
    c.Member("AngleMultiplier", &P::AngleMultiplier);
    c.Member("UseDazement", &P::UseDazement);
    c.Member("TimeBeforeStartingToReact", &P::TimeBeforeStartingToReact);
    c.Member("MaxDazementTime", &P::MaxDazementTime);
    c.Member("MaxTimeBeforeStartingToReact", &P::MaxTimeBeforeStartingToReact);
    c.Member("DazementLinearity", &P::DazementLinearity);
    c.Member("BodyBoxMin", &P::BodyBoxMin);
    c.Member("BodyBoxMax", &P::BodyBoxMax);
    c.Member("HeadBoxMin", &P::HeadBoxMin);
    c.Member("HeadBoxMax", &P::HeadBoxMax);
    c.Member("BodyNaturalSpring", &P::BodyNaturalSpring);
    c.Member("BodyNaturalDamp", &P::BodyNaturalDamp);
    c.Member("BodyNaturalDampLinearity", &P::BodyNaturalDampLinearity);
    c.Member("BodyConsciousSpring", &P::BodyConsciousSpring);
    c.Member("BodyConsciousDamp", &P::BodyConsciousDamp);
    c.Member("BodyConsciousDampLinearity", &P::BodyConsciousDampLinearity);
    c.Member("HeadNaturalSpring", &P::HeadNaturalSpring);
    c.Member("HeadNaturalDamp", &P::HeadNaturalDamp);
    c.Member("HeadNaturalDampLinearity", &P::HeadNaturalDampLinearity);
    c.Member("HeadConsciousSpring", &P::HeadConsciousSpring);
    c.Member("HeadConsciousDamp", &P::HeadConsciousDamp);
    c.Member("HeadConsciousDampLinearity", &P::HeadConsciousDampLinearity);
    c.Member("MinDeltaSpeedThreshold", &P::MinDeltaSpeedThreshold);
    c.Member("MaxDeltaSpeedThreshold", &P::MaxDeltaSpeedThreshold);
}

ZUN_METADATA_DEFINE(Driver, "Physics::Driver")
{
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("Driver"));
    c.Member("SpringForce", &Driver::SpringForce);
    c.Member("Weight", &Driver::Weight);
    c.Member("HeadWeight", &Driver::HeadWeight);
    c.Member("UseMovingHead", &Driver::UseMovingHead);
    c.Member("AngleMultiplier", &Driver::AngleMultiplier);
    c.Member("UseDazement", &Driver::UseDazement);
    c.Member("DazementPercentage", &Driver::DazementPercentage);
    c.Member("DazementTime", &Driver::DazementTime);
    c.Member("TimeBeforeStartingToReact", &Driver::TimeBeforeStartingToReact);
    c.Member("MaxDazementTime", &Driver::MaxDazementTime);
    c.Member("MaxTimeBeforeStartingToReact", &Driver::MaxTimeBeforeStartingToReact);
    c.Member("DazementLinearity", &Driver::DazementLinearity);
    c.Member("BodyBox", &Driver::BodyBox);
    c.Member("HeadBox", &Driver::HeadBox);
    c.Member("BodyNaturalSpring", &Driver::BodyNaturalSpring);
    c.Member("HeadNaturalSpring", &Driver::HeadNaturalSpring);
    c.Member("BodyConsciousSpring", &Driver::BodyConsciousSpring);
    c.Member("HeadConsciousSpring", &Driver::HeadConsciousSpring);
    c.NoInstancer();
}

// Explicit instantiation: the template's members for this pair of types are generated in this
// translation unit.
template struct VehicleElementPropertiesOf<DriverProperties, Driver>;

namespace {

// Below this dazement a new hit can daze again.
constexpr float kDazedThreshold = 0.01f;
// The head's lean is measured against this neck length, m.
constexpr float kHeadLeanLength = 0.2f;
// Below this neck height the body lean is taken as none.
constexpr float kMinHeadHeight = 0.01f;

// Builds a rotation from the three angles and puts the translation in the fourth row, where
// matrices that multiply row vectors keep it.
ZUN::GMatrix LeanMatrix(const ZUN::GVector3& angles, const ZUN::GVector3& translation)
{
    ZUN::GQuaternion q;
    MakeQuaternionYawPitchRoll(q, angles.x, angles.y, angles.z);
    ZUN::GMatrix m;
    D3DXMatrixRotationQuaternion(&m, &q);
    m.m[3][0] = translation.x;
    m.m[3][1] = translation.y;
    m.m[3][2] = translation.z;
    return m;
}

// Forward lean about the side axis and side lean about the forward axis of an offset over a
// lever of the given length.
ZUN::GVector3 LeanAngles(const ZUN::GVector3& offset, float lever)
{
    // The lever must not be zero; UpdateOutput checks the head height before passing it, and the
    // head's lever is a constant. An offset of 0.1 m to +x over 0.2 m gives atan(-0.5), about
    // -0.46 rad. The arc tangent keeps any lean under a quarter turn.
    return {std::atan(offset.z / lever), 0.0f, std::atan(-offset.x / lever)};
}

} // namespace

Driver::Driver()
{
    // Standard masses give the skeleton usable values before Init has read a record.
    m_skeleton.m_bodyMass = kStandardMass;
    m_skeleton.m_neckMass = kStandardMass * kNeckMassFraction;
    ResetSkeleton();
}

Driver::~Driver() = default;

uint64_t Driver::GetClassId() const { return ZUN::Hash64("Driver"); }

void Driver::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // A record of another type leaves m_properties as it is, and Init goes on with those values.
    // The base class is handed the same copy, so both work from one record.
    if (const auto* own = dynamic_cast<const Properties*>(&properties)) m_properties = *own;
    VehicleElement::Init(vehicle, m_properties);
    const Properties& p = m_properties;
    // The record's weight is used directly as a downward force, with no gravity factor.
    // SetHeadHeight computes it anew from the standard mass, so whichever of the two runs last
    // decides.
    Weight = {0.0f, -p.Weight, 0.0f};
    m_skeleton.m_bodyMass = p.SkeletonMass;
    m_skeleton.m_neckMass = kNeckMassFraction * p.SkeletonMass;
    UseMovingHead = p.UseMovingHead;
    AngleMultiplier = p.AngleMultiplier;
    UseDazement = p.UseDazement;
    TimeBeforeStartingToReact = p.TimeBeforeStartingToReact;
    MaxDazementTime = p.MaxDazementTime;
    MaxTimeBeforeStartingToReact = p.MaxTimeBeforeStartingToReact;
    DazementLinearity = p.DazementLinearity;
    BodyBox.m_rangesMin = p.BodyBoxMin;
    BodyBox.m_rangesMax = p.BodyBoxMax;
    HeadBox.m_rangesMin = p.HeadBoxMin;
    HeadBox.m_rangesMax = p.HeadBoxMax;
    // The damping linearities of the record are read but each spring keeps its own.
    BodyNaturalSpring.m_springStiffness = p.BodyNaturalSpring;
    BodyNaturalSpring.m_dampingCoefficients = p.BodyNaturalDamp;
    BodyConsciousSpring.m_springStiffness = p.BodyConsciousSpring;
    BodyConsciousSpring.m_dampingCoefficients = p.BodyConsciousDamp;
    HeadNaturalSpring.m_springStiffness = p.HeadNaturalSpring;
    HeadNaturalSpring.m_dampingCoefficients = p.HeadNaturalDamp;
    HeadConsciousSpring.m_springStiffness = p.HeadConsciousSpring;
    HeadConsciousSpring.m_dampingCoefficients = p.HeadConsciousDamp;
    // Comes last, when the springs and boxes already hold their settings from the record.
    BindVehicle(&vehicle);
}

void Driver::BindVehicle(Vehicle* vehicle)
{
    m_vehicle = vehicle;
    // Null detaches the driver: without a chassis Reset and OnCollision return at once and
    // UpdateForces skips the constraints.
    if (!vehicle) {
        m_pChassis = nullptr;
        BodyBox.SetReferenceFrame(nullptr);
        m_collisionSubscriber.SetPublisher(nullptr);
        return;
    }
    m_pChassis = &vehicle->m_oReference;
    BodyNaturalSpring.SetReferenceFrame(m_pChassis);
    BodyConsciousSpring.SetReferenceFrame(m_pChassis);
    // The springs pull toward the chassis as it is now, but the box compares with a copy moved on
    // to the end of the step, which ApplyConstraints refreshes.
    BodyBox.SetReferenceFrame(&m_stepEndChassis);
    // Gives the box a valid frame before the first step has been taken.
    m_stepEndChassis.CopyState(*m_pChassis);
    vehicle->SubscribeCollisions(m_collisionSubscriber);
}

// Fixes the neck height and goes back to the standard masses, replacing those Init took from the
// record. The moving frames are attached here, so this must run before the first UpdateForces.
// Bind the vehicle first: its world supplies the gravity, and the closing Reset needs the chassis.
void Driver::SetHeadHeight(float height)
{
    m_skeleton.m_headHeight = height;
    m_skeleton.m_bodyMass = kStandardMass;
    m_skeleton.m_neckMass = kStandardMass * kNeckMassFraction;
    ResetSkeleton();
    // Without a vehicle or a world the standard gravity stands in.
    const float g = m_vehicle && m_vehicle->GetWorld() ? m_vehicle->GetWorld()->GetGravity() : World::kGravity;
    Weight = {0.0f, -kStandardMass * g, 0.0f};
    HeadWeight = {0.0f, -m_skeleton.m_neckMass * g, 0.0f};
    BodyNaturalSpring.SetMovingFrame(&m_skeleton.m_body);
    BodyConsciousSpring.SetMovingFrame(&m_skeleton.m_body);
    BodyBox.SetMovingFrame(&m_skeleton.m_body);
    HeadNaturalSpring.SetMovingFrame(&m_head);
    HeadConsciousSpring.SetMovingFrame(&m_head);
    HeadBox.SetMovingFrame(&m_head);
    // The head hangs on the neck, not on the chassis, so the body's movement reaches the head
    // through the neck.
    HeadNaturalSpring.SetReferenceFrame(&m_skeleton.m_neck);
    HeadConsciousSpring.SetReferenceFrame(&m_skeleton.m_neck);
    HeadBox.SetReferenceFrame(&m_skeleton.m_neck);
    // Without a chassis Reset returns early, and this copy is then what puts the head on the neck.
    m_head.CopyState(m_skeleton.m_neck);
    Reset();
}

void Driver::ResetSkeleton()
{
    m_skeleton.m_body.Reset();
    m_skeleton.m_neck.Reset();
    m_skeleton.m_body.SetMass(m_skeleton.m_bodyMass);
    m_skeleton.m_neck.SetMass(m_skeleton.m_neckMass);
    // Last, because the neck's place is worked out from the body that was just reset.
    PlaceNeck();
}

// The neck is not integrated: it sits at head height along the body's up axis and takes over the
// body's velocity. It has to be placed again whenever the body moves, and its rotation is left to
// the caller.
void Driver::PlaceNeck()
{
    CIReference& body = m_skeleton.m_body;
    CIReference& neck = m_skeleton.m_neck;
    neck.m_vPos = body.m_vPos + FrameUp(body) * m_skeleton.m_headHeight;
    neck.SetVelocity(body.m_vSpeed);
}

void Driver::Reset()
{
    if (!m_pChassis) return;
    CIReference& body = m_skeleton.m_body;
    const CIReference& chassis = *m_pChassis;
    body.m_vPos = chassis.m_vPos;
    // Quaternion and matrix are copied together so that the two describe the same attitude.
    body.m_qOrientation = chassis.m_qOrientation;
    body.m_mRotation = chassis.m_mRotation;
    body.SetVelocity(chassis.m_vSpeed);
    const float chassisMass = chassis.GetMass();
    // The body gets the share of angular momentum that matches its share of the mass: 75 kg in a
    // 1500 kg chassis takes a twentieth. A chassis with next to no mass would make the ratio blow
    // up, so the body then starts without spin.
    body.SetAngularMomentum(chassisMass > CIReference::kMinMass
                                ? chassis.m_vAMomentum * (m_skeleton.m_bodyMass / chassisMass)
                                : ZUN::GVector3::ZERO);
    PlaceNeck();
    // Starts the head exactly on the neck, so the head springs are not stretched after a reset.
    m_head.CopyState(m_skeleton.m_neck);
}

// Only notes the step, as a fallback for StepLength.
void Driver::UpdateControls(float dt) { m_fLastStep = dt; }

float Driver::StepLength() const
{
    // The substep the vehicle is taking: a race step is taken in substeps (the controls, and
    // with them m_fLastStep, once per race step), and a stiff spring integrated over the
    // whole race step each substep would be thrown about.
    if (m_vehicle && m_vehicle->GetStepLength() > 0.0f) return m_vehicle->GetStepLength();
    if (m_fLastStep > 0.0f) return m_fLastStep;
    // The last resort is the world's fixed step. With no world either the result is 0, and no time
    // passes in that update.
    const World* world = m_vehicle ? m_vehicle->GetWorld() : nullptr;
    return world && world->GetFixedStep() > 0.0f ? world->GetFixedStep() : 0.0f;
}

void Driver::UpdateForces()
{
    const float dt = StepLength();
    // The share of the conscious springs that still acts: at a dazement of 0.25 they pull with
    // 0.75 of their force, at 1 not at all. The weight and the natural springs are never scaled.
    const float conscious = 1.0f - DazementPercentage;
    // Computed in full and scaled only when added below, so the spring's stored force stays the
    // undazed one.
    BodyConsciousSpring.ComputeForce();
    if (UseMovingHead) {
        HeadConsciousSpring.ComputeForce();
        const ZUN::GVector3 f =
            HeadWeight + HeadNaturalSpring.ComputeForce() + HeadConsciousSpring.m_lastGeneratedForceToA * conscious;
        m_head.AddForce(f);
        // Keeps the whole force on the head, weight included, not just the springs' part.
        SpringForce = f;
    }
    m_skeleton.m_body.AddForce(Weight + BodyNaturalSpring.ComputeForce() +
                               BodyConsciousSpring.m_lastGeneratedForceToA * conscious);
    // Body and head move only after both forces are known, so the head's springs see the neck
    // where the last step left it.
    m_skeleton.m_body.Integrate(dt);
    if (UseMovingHead) m_head.Integrate(dt);
    // Runs after the forces, so this step still used the dazement from before. The constraints
    // follow the integration because they act on the new positions.
    UpdateDazement(dt);
    if (m_pChassis) ApplyConstraints(dt);
    // What the head transform needs is copied here, so a later read does not depend on the springs
    // and boxes. However many substeps run, the matrix is built once, at the next read.
    m_leanInputs = {m_skeleton.m_headHeight, BodyBox.m_localDistance, HeadBox.m_localDistance, UseMovingHead,
                    AngleMultiplier};
    m_bHeadTransformStale = true;
}

// Returns a reference to the cached matrix, whose contents change when it is next read after a
// step. Copy it to keep an older pose.
const ZUN::GMatrix& Driver::GetHeadTransform() const
{
    if (m_bHeadTransformStale) UpdateOutput();
    return m_headTransform;
}

void Driver::UpdateDazement(float dt)
{
    if (!UseDazement) return;
    if (TimeBeforeStartingToReact > 0.0f) TimeBeforeStartingToReact -= dt;
    // DazementTime counts down the time left. The percentage is taken before the countdown, so the
    // step that finds exactly 0 still passes here and gets 0 %, and later steps take the branch
    // below.
    if (DazementTime >= 0.0f) {
        // Without a duration nothing lasts (and nothing divides by it).
        const float e = MaxDazementTime > 0.0f
                            ? std::clamp((MaxDazementTime - DazementTime) / MaxDazementTime, 0.0f, 1.0f)
                            : 1.0f;
        // The elapsed share is e. With 3 s left of 4 s, e is 0.25, and a linearity of 2 gives 1 -
        // 0.0625, about 94 % dazed. A higher linearity holds the daze longer and lets it go faster
        // at the end.
        DazementPercentage = std::max(1.0f - std::pow(e, DazementLinearity), 0.0f);
        DazementTime -= dt;
    } else {
        DazementPercentage = 0.0f;
    }
}

void Driver::ApplyConstraints(float dt)
{
    m_stepEndChassis.CopyState(*m_pChassis);
    // The body has already been moved by dt, so the chassis is carried forward by the same time.
    // At 50 m/s and 0.01 s it travels 0.5 m, and without this the box would find the body that far
    // ahead of its seat.
    m_stepEndChassis.m_vPos += m_pChassis->m_vSpeed * dt;
    CIReference& body = m_skeleton.m_body;
    CIReference& neck = m_skeleton.m_neck;
    // The body turns with the chassis and keeps no spin of its own; its lean is derived from
    // offsets in UpdateOutput instead. The rotation must be set before PlaceNeck, which reads the
    // body's up axis.
    body.m_mRotation = m_pChassis->m_mRotation;
    body.SetAngularMomentum(ZUN::GVector3::ZERO);
    neck.m_mRotation = body.m_mRotation;
    neck.SetAngularMomentum(ZUN::GVector3::ZERO);
    BodyBox.Update();
    // Between the two boxes on purpose: the neck follows the body after its box was applied, and
    // the head box then measures from the neck's final place.
    PlaceNeck();
    if (UseMovingHead) HeadBox.Update();
    else m_head.CopyState(neck);
}

void Driver::UpdateOutput() const
{
    const LeanInputs& in = m_leanInputs;
    const float h = in.headHeight;
    const ZUN::GVector3 b = in.bodyOffset;
    // A head height close to zero would turn the smallest offset into a right angle of lean.
    const ZUN::GVector3 bodyAngles = h > kMinHeadHeight ? LeanAngles(b, h) : ZUN::GVector3::ZERO;
    const ZUN::GVector3 headAngles = in.movingHead ? LeanAngles(in.headOffset, kHeadLeanLength) : ZUN::GVector3::ZERO;
    const ZUN::GMatrix headLean = LeanMatrix(headAngles, {0.0f, h, 0.0f});
    // Only a tenth of the sideways and four tenths of the forward offset reach the head's
    // position, while the height passes in full: (0.1, 0.02, 0.2) becomes (0.01, 0.02, 0.08).
    const ZUN::GMatrix bodyLean = LeanMatrix(bodyAngles, {0.1f * b.x, b.y, 0.4f * b.z});
    // Row vectors go through the left matrix first: the head leans about the neck, is lifted to
    // head height, and the body lean then swings it round the seat. Swapping the factors would
    // leave the height untouched by the body's lean.
    m_headTransform = headLean * bodyLean;

    // The camera keeps only part of the lean: the rotation is pulled back toward none.
    ZUN::GVector3 scale, translation;
    ZUN::GQuaternion rotation;
    m_headTransform.Decompose(&scale, &rotation, &translation);
    ZUN::GQuaternion pulled;
    // At 0 the full lean stays, at 1 none does; 0.25 keeps three quarters of the angle. Scale and
    // translation pass through unchanged.
    D3DXQuaternionSlerp(&pulled, &rotation, &ZUN::GQuaternion::IDENTITY, in.angleMultiplier);
    m_headTransform.MakeTransformation(scale, pulled, translation);
    m_bHeadTransformStale = false;
}

void Driver::OnCollision(const CollisionReport& report)
{
    if (!UseDazement || !m_pChassis) return;
    const float mass = m_pChassis->GetMass();
    // The negated test also refuses a mass that is not a number, and the division below needs the
    // minimum.
    if (!(mass > CIReference::kMinMass)) return;
    // Impulse over mass is the change of speed in m/s, turned into km/h, so the thresholds are in
    // km/h too. An impulse of 6000 on 1500 kg is 4 m/s or 14.4 km/h. The sign does not matter.
    const float dv = std::fabs(report.impulse / mass) * 3.6f;
    // A hit during a daze neither deepens nor prolongs it; the driver must first have all but
    // recovered.
    if (!(DazementPercentage < kDazedThreshold)) return;
    const float lo = m_properties.MinDeltaSpeedThreshold, hi = m_properties.MaxDeltaSpeedThreshold;
    // Equal thresholds make a step: at or above them the hit dazes fully.
    const float d = hi != lo ? std::clamp((dv - lo) / (hi - lo), 0.0f, 1.0f) : (dv >= hi ? 1.0f : 0.0f);
    DazementPercentage = d;
    // The delay grows in proportion to the hit. With d at 0 the delay and the time below are 0
    // too, so a light knock has no effect.
    TimeBeforeStartingToReact = d * MaxTimeBeforeStartingToReact;
    // The inverse of the curve in UpdateDazement, so the fade starts at exactly this strength.
    // With d = 0.75 and a linearity of 2 the root of 0.25 is 0.5, which leaves half the maximum
    // time, and there the curve gives 1 - 0.25 = 0.75 again.
    DazementTime = (1.0f - std::pow(1.0f - d, 1.0f / DazementLinearity)) * MaxDazementTime;
}

} // namespace Physics
