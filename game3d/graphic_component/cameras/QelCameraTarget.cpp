/*
 * Supplies the cameras with what they follow on a vehicle: reference frames, track and ground
 * points, and named state values such as speed and collision strength. AttachTo puts one target on
 * a vehicle. PreUpdate then copies the simulation's state into a FrameInput, from which
 * ComputeReferenceFrames builds the matrices that GetMatrix hands out, so they are as fresh as the
 * last PreUpdate. The getters for points and state values read the simulation or curve follower
 * when called, and fall back to fixed values when the vehicle has no simulation, follower or
 * rider.
 */
#include "game3d/graphic_component/cameras/QelCameraTarget.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Driver.h"
#include "libs/physics/Rider.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

using cameralib::CrossOf;
using cameralib::Normalized;
using ZUN::GMatrix;
using ZUN::GVector3;

namespace curvelib {

// The curve is stored even without a follower. If the follower has no spline or current sample,
// the point, axes and distance keep their earlier values.
void SampledSplineFollowerWrapper::Refresh(const AbstractParametricCurve<GVector3>* curve)
{
    m_pCurve = curve;
    if (!m_pFollower) return;
    const CXR_SampledSpline* spline = m_pFollower->GetSpline();
    const CXR_SplineInfo* sample = m_pFollower->GetCurrentSample();
    if (!spline || !sample) return;
    m_vPoint = sample->m_vPosition;
    m_vAxis1 = spline->GetSampleUnitTangent(sample);
    m_vAxis2 = sample->m_vSide;
    // The follower counts down to the end, so the distance covered is the remainder: a spline of
    // 1000 with 300 left gives 700.
    m_fDistance = spline->GetLength() - m_pFollower->GetDistanceToEnd();
}

} // namespace curvelib

namespace {

// The share of the gap to close in one step, so that smoothing does not depend on frame rate: a
// step of one half-life gives 0.5 and of two gives 0.75. A half-life of zero or less gives 1, an
// immediate jump.
float GainFor(float dt, float halfLife) { return halfLife > 0.0f ? 1.0f - std::pow(0.5f, dt / halfLife) : 1.0f; }

void SetRow(GMatrix& m, int row, const GVector3& v)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

// Rows X, Y, Z, origin, fourth column (0, 0, 0, 1).
void SetFrame(GMatrix& m, const GVector3& x, const GVector3& y, const GVector3& z, const GVector3& origin)
{
    m.SetAxes(x, y, z, origin);
}

// The centre of mass minus its body-space offset turned by the frame's rotation.
GVector3 OriginFor(const GMatrix& m, const GVector3& centre, const GVector3& offset)
{
    return centre - (cameralib::RowOf(m, 0) * offset.x + cameralib::RowOf(m, 1) * offset.y +
                     cameralib::RowOf(m, 2) * offset.z);
}

} // namespace

// Feed uses the gains stored here, so this has to run again after a half-life or the time step
// changes.
void CXR_QelCameraTarget::Smoother::SetTimeStep(float dt)
{
    riseGain = GainFor(dt, riseHalfLife);
    fallGain = GainFor(dt, fallHalfLife);
    timeStep = dt;
}

// The first value is taken as it is, so smoothing does not start from a stale number. After that,
// falling and rising values use their own gains: 10 fed with 0 at a fall gain of 0.5 becomes 5.
void CXR_QelCameraTarget::Smoother::Feed(float v)
{
    if (first) {
        first = false;
        value = v;
        return;
    }
    value += (v - value) * (value > v ? fallGain : riseGain);
}

void CXR_QelCameraTarget::CollisionListener::OnCollision(const Physics::CollisionReport& report)
{
    if (m_pTarget) m_pTarget->FeedCollision(report.impulse);
}

CXR_QelCameraTarget::CXR_QelCameraTarget(CXR_BaseVehicle* vehicle) : m_pVehicle(vehicle)
{
    // The array is filled with identities up front, so GetMatrix has valid matrices before the
    // first PreUpdate and ComputeReferenceFrames can write by index.
    m_frames.Reserve(kFrameCount);
    for (int i = 0; i < kFrameCount; ++i) m_frames.PushBack(GMatrix::IDENTITY);
    if (vehicle && vehicle->GetPlayComponent()) m_follower.SetFollower(&vehicle->GetPlayComponent()->GetFollower());
    // State values are registered under text names. "CollisionIntestity" is spelled this way in
    // the key, so a lookup has to use the same spelling.
    AddStateVar("Turbo", &CXR_QelCameraTarget::GetTurbo);
    AddStateVar("Velocity", &CXR_QelCameraTarget::GetVelocityKmh);
    AddStateVar("Acceleration", &CXR_QelCameraTarget::GetAcceleration);
    AddStateVar("Deceleration", &CXR_QelCameraTarget::GetDeceleration);
    AddStateVar("RpmFactor", &CXR_QelCameraTarget::GetRpmFactor);
    AddStateVar("TorqueFactor", &CXR_QelCameraTarget::GetTorqueFactor);
    AddStateVar("KmhVelocityAndTurbo", &CXR_QelCameraTarget::GetKmhVelocityAndTurbo);
    AddStateVar("CollisionIntestity", &CXR_QelCameraTarget::GetCollisionIntensity);
    AddStateVar("FallTimeRatio", &CXR_QelCameraTarget::GetFallTimeRatio);
    AddStateVar("Dazement", &CXR_QelCameraTarget::GetDazement);
    AddStateVar("RiderFalling", &CXR_QelCameraTarget::GetRiderFalling);
    if (Physics::Vehicle* sim = Simulation()) sim->SubscribeCollisions(m_listener.m_subscription);
}

// The subscription is a member of this object, so its publisher is cleared before the object goes
// away.
CXR_QelCameraTarget::~CXR_QelCameraTarget() { m_listener.m_subscription.SetPublisher(nullptr); }

// Calling this again for the same vehicle returns the target it already has. A camera target of
// another class does not count and is replaced.
CXR_QelCameraTarget* CXR_QelCameraTarget::AttachTo(CXR_BaseVehicle* vehicle)
{
    if (!vehicle) return nullptr;
    if (CXR_QelCameraTarget* own = Of(vehicle)) return own;
    CXR_QelCameraTarget* target = MemNew<CXR_QelCameraTarget>(vehicle);
    vehicle->SetCameraTarget(target);
    return target;
}

CXR_QelCameraTarget* CXR_QelCameraTarget::Of(const CXR_BaseVehicle* vehicle)
{
    return vehicle ? dynamic_cast<CXR_QelCameraTarget*>(vehicle->GetCameraTarget()) : nullptr;
}

CXR_BaseVehicle* CXR_QelCameraTarget::VehicleOf(const cameralib::CXR_BaseTarget* target)
{
    const auto* race = dynamic_cast<const CXR_QelCameraTarget*>(target);
    return race ? race->GetVehicle() : nullptr;
}

// The cast is unchecked: a vehicle's physics component has to be a Physics::Vehicle. A null
// component stays null, which the callers test for.
Physics::Vehicle* CXR_QelCameraTarget::Simulation() const
{
    return m_pVehicle ? static_cast<Physics::Vehicle*>(m_pVehicle->GetPhysicsComponent()) : nullptr;
}

// Frame numbers start at 1, so index 1 is m_frames[0]. Index 0 and numbers past the last frame
// give the base target's matrix 0.
const GMatrix* CXR_QelCameraTarget::GetMatrix(uint32_t index) const
{
    if (index >= 1 && index <= uint32_t(kFrameCount)) return &m_frames[index - 1];
    return CXR_BaseTarget::GetMatrix(0);
}

// The first wheel's contact point is used only while that wheel is on the ground with a terrain
// under it. In the air, or without a simulation, the translation row of matrix 0 takes its place.
GVector3& CXR_QelCameraTarget::GetGroundPoint(GVector3& out) const
{
    if (Physics::Vehicle* sim = Simulation()) {
        Physics::Wheel* wheel = sim->GetWheel(0);
        if (wheel && wheel->GetTerrainFollower() && wheel->IsOnGround() && wheel->GetContactPatch().GetTerrain())
            return out = wheel->GetContactPatch().GetPosition();
    }
    const GMatrix* m = GetMatrix(0);
    return out = {m->m[3][0], m->m[3][1], m->m[3][2]};
}

// The middle of the road is halfway between its two edges at the current sample, which need the
// spline to be worked out. Without a sample or spline the answer is the world origin.
GVector3& CXR_QelCameraTarget::GetTrackPoint(GVector3& out) const
{
    const CXR_CurveFollower* follower = m_follower.GetFollower();
    const CXR_SplineInfo* sample = follower ? follower->GetCurrentSample() : nullptr;
    // A sample can only have come from a follower, so once it is known to be there the follower
    // may be dereferenced.
    if (!sample || !follower->GetSpline()) return out = {0, 0, 0};
    const CXR_SampledSpline& spline = *follower->GetSpline();
    return out = (sample->GetLeftEdge(spline) + sample->GetRightEdge(spline)) * 0.5f;
}

GVector3& CXR_QelCameraTarget::GetTrackDirection(GVector3& out) const
{
    const CXR_CurveFollower* follower = m_follower.GetFollower();
    const CXR_SplineInfo* sample = follower ? follower->GetCurrentSample() : nullptr;
    if (!sample || !follower->GetSpline()) return out = {0, 0, 1};
    return out = follower->GetSpline()->GetSampleUnitTangent(sample);
}

GVector3& CXR_QelCameraTarget::GetSideDirection(GVector3& out) const
{
    const CXR_CurveFollower* follower = m_follower.GetFollower();
    const CXR_SplineInfo* sample = follower ? follower->GetCurrentSample() : nullptr;
    if (!sample) return out = {0, 0, 1};
    return out = sample->m_vSide;
}

// Takes the middle of the body's local bounds into world space; a simulation without a body gives
// the reference's own origin. Without a simulation it returns false and leaves the output
// untouched.
bool CXR_QelCameraTarget::GetCenterPoint(GVector3& out) const
{
    Physics::Vehicle* sim = Simulation();
    if (!sim) return false;
    GVector3 centre{0, 0, 0};
    if (Physics::Object* body = sim->GetBody()) {
        GVector3 lo, hi;
        body->GetLocalBounds(lo, hi);
        centre = (lo + hi) * 0.5f;
    }
    out = sim->m_oReference.LocalToWorld(centre);
    return true;
}

float CXR_QelCameraTarget::GetVelocityKmh() const
{
    Physics::Vehicle* sim = Simulation();
    // 3.6 turns metres per second into kilometres per hour: 10 becomes 36.
    return sim ? sim->GetSpeed() * 3.6f : 0.0f;
}

// The part of the linear acceleration along the body's forward row, so it is negative when the
// vehicle brakes while driving forwards.
float CXR_QelCameraTarget::GetAcceleration() const
{
    Physics::Vehicle* sim = Simulation();
    if (!sim) return 0.0f;
    return cameralib::RowOf(sim->m_oReference.m_mRotation, 2).Dot(sim->m_oReference.m_linearAcceleration);
}

void CXR_QelCameraTarget::OnActivate(cameralib::CameraContext& context)
{
    const float dt = context.gameTimeStep;
    // A rise half-life of zero gives a gain of 1, so a stronger impact shows at once and then
    // halves every 0.1 s. The half-lives are set before SetTimeStep because it derives the gains
    // from them.
    m_collision.riseHalfLife = 0.0f;
    m_collision.fallHalfLife = 0.1f;
    m_collision.SetTimeStep(dt);
    float contact = 0.0f;
    GVector3 direction{0, 0, 0};
    int wheels = 0;
    if (Physics::Vehicle* sim = Simulation()) {
        wheels = sim->GetWheelCount();
        for (int i = 0; i < wheels; ++i) {
            Physics::Wheel* wheel = sim->GetWheel(i);
            if (!wheel || !wheel->IsOnGround()) continue;
            contact += 1.0f;
            direction += wheel->GetContactPatch().GetNormal();
        }
    }
    // The share of wheels touching the ground: three out of four give 0.75. The check avoids
    // dividing by zero when there are no wheels.
    m_wheelValue.value = wheels > 0 ? contact / float(wheels) : 0.0f;
    m_wheelDirection.value = Normalized(direction);
    const float g = GainFor(dt, 0.2f);
    m_wheelValue.halfLife = m_contextValue.halfLife = m_wheelDirection.halfLife = 0.2f;
    m_wheelValue.timeStep = m_contextValue.timeStep = m_wheelDirection.timeStep = dt;
    m_wheelValue.gain = m_contextValue.gain = m_wheelDirection.gain = g;
    m_contextValue.value = context.targetState.followerValue;
    // With its first flag raised, the collision smoother takes the next value given to Feed as it
    // is instead of blending it with an old one.
    m_collision.first = m_wheelValue.first = m_contextValue.first = m_wheelDirection.first = true;
}

// Copies what the frames need out of the simulation, so that the maths in ComputeReferenceFrames
// works on plain values. It returns false without a simulation, before writing anything.
bool CXR_QelCameraTarget::ReadFrameInput(FrameInput& out) const
{
    Physics::Vehicle* sim = Simulation();
    if (!sim) return false;
    out.wheelCount = 0;
    // Null wheels are skipped and the rest packed without gaps. ComputeReferenceFrames groups
    // wheels by this packed index, so their order matters.
    for (int i = 0; i < sim->GetWheelCount() && i < FrameInput::kMaxWheels; ++i)
        if (Physics::Wheel* wheel = sim->GetWheel(i)) out.wheels[out.wheelCount++] = wheel->m_vPos;
    const CIReference& body = sim->m_oReference;
    out.centreOfMass = body.m_vPos;
    out.side = cameralib::RowOf(body.m_mRotation, 0);
    out.forward = cameralib::RowOf(body.m_mRotation, 2);
    out.velocity = body.m_vSpeed;
    out.speed = sim->GetSpeed();
    out.massOffset = sim->m_vCM;
    // The rider fields are filled in only when there is a rider, so readers have to test hasRider
    // first.
    out.hasRider = false;
    if (const Physics::Rider* rider = RiderOf(sim)) {
        // The rider's own transform: its forward row is where the rider heads.
        const GMatrix& m = rider->GetTransform();
        out.hasRider = true;
        out.riderMatrix = m;
        out.riderHeading = cameralib::RowOf(m, 2);
        out.riderPosition = rider->Position;
    }
    return true;
}

// Returns the first rider in the vehicle's element order, or null when it has none or there is no
// simulation.
const Physics::Rider* CXR_QelCameraTarget::RiderOf(Physics::Vehicle* sim)
{
    if (!sim) return nullptr;
    for (Physics::VehicleElement* e : sim->GetElements())
        if (const Physics::Rider* rider = e->AsRider()) return rider;
    return nullptr;
}

const Physics::Driver* CXR_QelCameraTarget::RiderBodyOf(Physics::Vehicle* sim)
{
    // Only a bike's rider counts for the cameras; a car's driver sways in the cockpit.
    if (!RiderOf(sim)) return nullptr;
    for (Physics::VehicleElement* e : sim->GetElements())
        if (const auto* body = dynamic_cast<const Physics::Driver*>(e)) return body;
    return nullptr;
}

float CXR_QelCameraTarget::GetDazement() const
{
    const Physics::Driver* body = RiderBodyOf(Simulation());
    return body ? body->GetDazementPercentage() : 0.0f;
}

float CXR_QelCameraTarget::GetRiderFalling() const
{
    const Physics::Rider* rider = RiderOf(Simulation());
    return rider && rider->HasFallen() ? 1.0f : 0.0f;
}

void CXR_QelCameraTarget::PreUpdate(cameralib::CameraContext&)
{
    FrameInput in;
    // Without a simulation the frames keep what they last held.
    if (ReadFrameInput(in)) ComputeReferenceFrames(in, m_frames.Data());
}

// Frames 3 and 5 are written only with a rider and otherwise keep their old contents. Frame 6
// copies frame 1, so frame 1 has to be built first.
void CXR_QelCameraTarget::ComputeReferenceFrames(const FrameInput& in, GMatrix* frames)
{
    // With four wheels, even sums 0 and 2, odd 1 and 3, front 0 and 1, back 2 and 3. Plain sums
    // will do for these, since their differences serve only as directions; the mean is a position
    // and has to be divided.
    GVector3 mean{0, 0, 0}, even{0, 0, 0}, odd{0, 0, 0}, front{0, 0, 0}, back{0, 0, 0};
    for (int i = 0; i < in.wheelCount; ++i) {
        mean += in.wheels[i];
        (i % 2 == 0 ? even : odd) += in.wheels[i];
        (i < 2 ? front : back) += in.wheels[i];
    }
    if (in.wheelCount > 0) mean = mean * (1.0f / float(in.wheelCount));

    // Frame 1: the wheels' own frame.
    {
        const GVector3 z = Normalized(even - odd);
        const GVector3 b = front - back;
        // Taking out the part of b along z leaves x at a right angle to it, and the cross product
        // of the two completes the axes.
        const GVector3 x = Normalized(b - z * b.Dot(z));
        SetFrame(frames[0], x, CrossOf(z, x), z, mean - z * in.massOffset.z);
    }
    // Frame 2: along the velocity once moving.
    {
        // Dividing by the speed normalises the velocity. At 0.5 or below, the direction would be
        // unsteady or the division by zero, so the body's forward is used.
        const GVector3 z = in.speed > 0.5f ? in.velocity * (1.0f / in.speed) : in.forward;
        const GVector3 x = Normalized(in.side - z * in.side.Dot(z));
        GMatrix& f = frames[1];
        SetFrame(f, x, CrossOf(z, x), z, {0, 0, 0});
        // The origin depends on the finished rotation rows, so the frame is first set with a zero
        // origin and row 3 is filled in afterwards.
        SetRow(f, 3, OriginFor(f, in.centreOfMass, in.massOffset));
    }
    // Frame 3: the falling rider.
    if (in.hasRider) frames[2] = in.riderMatrix;
    // Frame 4: flat, along the travel when moving forwards fast enough.
    {
        // Comparing squares puts the limit at a speed of 5: at 4 the body's forward is used, at 6
        // the velocity, unless the vehicle is moving backwards.
        const bool slow = in.speed * in.speed < 25.0f || in.velocity.Dot(in.forward) < 0.0f;
        const GVector3 f = slow ? in.forward : in.velocity;
        // Flattening the side axis takes the roll out of the frame. The z axis is only made
        // perpendicular to it, so it can still point up or down a slope.
        const GVector3 x = Normalized(GVector3{in.side.x, 0.0f, in.side.z});
        const GVector3 z = Normalized(f - x * f.Dot(x));
        GMatrix& m = frames[3];
        SetFrame(m, x, Normalized(CrossOf(z, x)), z, {0, 0, 0});
        SetRow(m, 3, OriginFor(m, in.centreOfMass, in.massOffset));
    }
    // Frame 5: the rider's heading, flattened.
    if (in.hasRider) {
        GVector3 d = in.riderHeading;
        const GVector3 up{0, 1, 0};
        if (d.Length() > 0.1f) {
            // Removes the vertical part: a heading of (0, 0.8, 0.6) becomes (0, 0, 0.6) and then
            // (0, 0, 1). One that points almost straight up or down leaves less than 0.1 and falls
            // back to +Z, which avoids normalising a near-zero vector.
            d = d - up * d.Dot(up);
            d = d.Length() < 0.1f ? GVector3{0, 0, 1} : Normalized(d);
        } else {
            d = {0, 0, 1};
        }
        SetFrame(frames[4], CrossOf(up, d), up, d, in.riderPosition);
    }
    // Frame 6: the wheel frame at the centre of mass.
    frames[5] = frames[0];
    // Replaces just the origin, so the rotation stays that of frame 1.
    SetRow(frames[5], 3, in.centreOfMass);
}
