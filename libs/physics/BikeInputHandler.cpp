// The input handling bikes share.
#include "libs/physics/BikeInputHandler.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/Rider.h"
#include "libs/physics/Wheel.h"

namespace Physics {

// Turns a bike's input into weight shift, brake ramps and push back, and decides when the rider
// falls. Update leaves a normal step to InputHandler::Update; after a fall it fills in fixed
// controls and applies them itself. The overrides work in turn on one shared Actions object, which
// CreateDriverActions must make as BikeDriverActions because BikeActions casts without a check.
// UpdateForces turns the resulting shift and raw steering into torque and sets IsAirborne, which
// PrepareUpdate reads for its crash test.
ZUN_METADATA_DEFINE(BikeInputHandler::Properties, "Physics::BikeInputHandler::Properties")
{
    using P = BikeInputHandler::Properties;
    c.Parent<InputHandler::Properties>();
    c.Member("LeanLimit", &P::LeanLimit);
    c.Member("RiderForce", &P::RiderForce);
    c.Member("RiderForceApplicationPoint", &P::RiderForceApplicationPoint);
    c.Member("MaxPushBackForce", &P::MaxPushBackForce);
    c.Member("MaxPushBackSpeed", &P::MaxPushBackSpeed);
    c.NoInstancer();
}

ZUN_METADATA_DEFINE(BikeInputHandler, "Physics::BikeInputHandler")
{
    using H = BikeInputHandler;
    c.Parent<InputHandler>().StructId(ZUN::Hash64("BikeInputHandler"));
    c.Member("IsAirborne", &H::IsAirborne);
    c.Member("RiderLean", &H::RiderLean);
    c.Member("CurrentLean", &H::CurrentLean);
    c.Member("CurrentLeanSpeed", &H::CurrentLeanSpeed);
    c.NoInstancer();
}

BikeInputHandler::Properties::Properties()
{
    // These fields belong to the InputHandler record, so they get their bike values in the body:
    // an initialiser list cannot set inherited members.
    UseOldLogic = true;
    OptimalRpmPercentage = 0.85f;
    HighClutchReductionRate = 1.0f;
    LowClutchReductionRate = 50.0f;
    ErrorAmplification = 1.0f;
    ClutchChangeSpeed = 3.0f;
    ChangeDownSpeedThreshold = 15.0f;
}

void BikeInputHandler::BikeDriverActions::ReadInput(const Vehicle::Input& input)
{
    // Has to come first, since the push back test below reads the pedals.
    InputHandler::DriverActions::ReadInput(input);
    // The byte is taken as signed: 127 gives 1 and -127 gives -1. -128 lands just past -1, which
    // the unit circle in NormaliseRiderShift trims.
    RiderShift = float(double(int8_t(input.cDriver)) / 127.0);
    // The reverse button asks for a push back only with every pedal released; the brake
    // rule of the push back decides in the end.
    PushBackRequest = input.bReverse != 0 && Throttle == 0.0f && MainBrake == 0.0f && SecondaryBrake == 0.0f;
}

BikeInputHandler::BikeInputHandler() { m_steeringFilter.SetParameters(9000.0f, 700.0f); }

uint64_t BikeInputHandler::GetClassId() const { return ZUN::Hash64("BikeInputHandler"); }

void BikeInputHandler::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // Keeps a pointer, not a copy, so the record must outlive the handler. A record of another
    // type gives null, on which UpdateForces does nothing.
    m_bikeProperties = dynamic_cast<const Properties*>(&properties);
    InputHandler::Init(vehicle, properties);
}

InputHandler::DriverActions* BikeInputHandler::CreateDriverActions() { return MemNew<BikeDriverActions>(); }

void BikeInputHandler::Reset()
{
    InputHandler::Reset();
    // The rider is looked up here, not in Init, so the element must be in the vehicle by the time
    // Reset runs.
    m_rider = m_vehicle ? dynamic_cast<Rider*>(m_vehicle->FindElement(ZUN::CObjectId("Rider"))) : nullptr;
    RiderLean = CurrentLean = CurrentLeanSpeed = 0.0f;
    m_lastRiderShift = 0.0f;
    Sequential = false;
    m_steeringFilter.SetValue(0.0f);
    m_steeringFilter.SetVelocity(0.0f);
    IsAirborne = false;
}

const char* BikeInputHandler::CheckRider(const ZUN::CGrowableArray<VehicleElement::Properties*>& elements)
{
    bool bike = false, rider = false;
    const ZUN::CObjectId riderId("Rider");
    for (const VehicleElement::Properties* p : elements) {
        if (!p) continue;
        if (dynamic_cast<const Properties*>(p)) bike = true;
        // Matches by ID, the same one Reset looks up.
        if (p->ID == riderId) rider = true;
    }
    return bike && !rider ? "a bike input handler needs a \"Rider\" element in the same vehicle" : "";
}

bool BikeInputHandler::HasRiderFallen() const { return m_rider && m_rider->IsFallen; }

void BikeInputHandler::Update(const Vehicle::Input& input, float dt)
{
    if (!HasRiderFallen()) {
        InputHandler::Update(input, dt);
        return;
    }
    if (!m_vehicle) return;
    if (!Actions) Actions = CreateDriverActions();
    if (!Actions) return;
    // The player's input is not read on this path.
    FillFallenActions();
    ApplyActions();
}

void BikeInputHandler::FillFallenActions()
{
    DriverActions& a = *Actions;
    a.Clutch = 1.0f;
    // Asking for the gear already engaged avoids a shift.
    a.DesiredGear = m_vehicle->GetEngine().GetGear();
    a.InReverse = false;
    a.MainBrake = a.SecondaryBrake = kFallenBrake;
    a.Steer = 0.0f;
    a.Throttle = 0.0f;
    CanChange = false;
}

void BikeInputHandler::PrepareUpdate()
{
    const CIReference& chassis = m_vehicle->m_oReference;
    const ZUN::GVector3 right = FrameRight(chassis), forward = FrameForward(chassis);
    // The roll about the forward axis; a bike standing on a wheel end has none to measure.
    const float across = 1.0f - forward.y * forward.y;
    // Dividing by the level part of the forward axis takes the pitch out. Level, right.y = 0.5
    // gives asin(0.5), about 0.52 rad; on a climb with forward.y = 0.6 the same lean shows as
    // right.y = 0.4, and 0.4 / 0.8 is 0.5 again.
    CurrentLean = across > 1e-6f ? SafeAsin(right.y / std::sqrt(across)) : 0.0f;
    CurrentLeanSpeed = chassis.m_vOmega.Dot(forward);
    // Saved before the slide reduction below, because UpdateForces steers the airborne bike with
    // the full input.
    m_rawSteer = Actions->Steer;
    const Properties& p = *m_bikeProperties;
    bool fell = false;
    if (m_rider && !m_rider->IsFallen && !IsAirborne) {
        // With the default limit the rider falls past 0.89 + 0.2 = 1.09 rad, about 62 degrees. In
        // the air neither lean nor backward speed counts.
        if (std::fabs(CurrentLean) > p.LeanLimit + kCrashLeanMargin ||
            chassis.m_vSpeed.Dot(forward) < -kCrashBackwardSpeed) {
            m_rider->IsFallen = true;
            fell = true;
        }
    }
    if (fell) {
        FillFallenActions();
        return;
    }
    // Less steering while the bike slides away from its heading.
    const float drift = SafeAcos(m_vehicle->m_vDirection.Dot(forward));
    const float slide = p.LeanLimit > 0.0f ? std::clamp(drift / p.LeanLimit, 0.0f, 1.0f) : (drift > 0.0f ? 1.0f : 0.0f);
    // A drift of half the lean limit leaves 85% of the steering, and one at or past the limit 70%.
    Actions->Steer *= 1.0f - 0.3f * slide;
    NormaliseRiderShift();
}

void BikeInputHandler::NormaliseRiderShift()
{
    BikeDriverActions& a = BikeActions();
    const float t = a.Steer;
    float s = a.RiderShift;
    // Steering and weight shift share one unit circle.
    if (t * t + s * s > 1.0f) s = t * t < 1.0f ? std::copysign(std::sqrt(1.0f - t * t), s) : 0.0f;
    // Steer 0.6 with shift 1 is first cut to 0.8. From a last shift of 0 and a smoothing of 0.6
    // this step yields 0.32 and the next 0.512. The weight applies per step and is not scaled by
    // dt.
    s += (m_lastRiderShift - s) * m_bikeProperties->RiderShiftSmoothing;
    if (std::fabs(s) < 0.001f) s = 0.0f;
    a.RiderShift = s;
}

void BikeInputHandler::UpdateReverse(float dt)
{
    BikeDriverActions& a = BikeActions();
    const DrivingSituation& s = *Situation;
    const Engine& engine = m_vehicle->GetEngine();
    a.InReverse = false;
    // Drops what ReadInput asked for; the request is decided afresh below from the driving
    // situation.
    a.PushBackRequest = false;
    if (!s.IsBraking) m_pushBackTimer = 0.0f;
    else if (engine.GetGear() > 0) m_pushBackTimer = 0.5f;
    else if (m_pushBackTimer > 0.0f) m_pushBackTimer -= dt;
    a.PushBackRequest = engine.IsInNeutral() && !s.IsAccelerating && s.IsBraking && m_pushBackTimer <= 0.0f &&
                        !s.IsUsingSecondaryBrake;
    if (!a.PushBackRequest) {
        // Rolling backwards without a push back is stopped with the full brake.
        if (s.IsGoingBackwards) a.MainBrake = 1.0f;
    } else if (!s.IsAtLowSpeed && !s.IsGoingBackwards) {
        a.PushBackRequest = false;
    } else if (m_vehicle->m_fSpeed < m_bikeProperties->MaxPushBackSpeed) {
        // The brake pedal is what asks for the push back, so it must be released here or it would
        // hold the bike against the force. From MaxPushBackSpeed on, neither line runs and the
        // pedal brakes again.
        a.MainBrake = 0.0f;
        m_vehicle->m_oReference.AddForce(FrameForward(m_vehicle->m_oReference) * -m_bikeProperties->MaxPushBackForce);
    }
    m_vehicle->m_isBeingPushedBack = a.PushBackRequest;
}

namespace {

enum class Ramp { Limiting, Replacing };

// A pedal reaches its value over the full time T: the timer grows while the pedal is
// pressed and shrinks while it is not.
void RampPedal(float& pedal, float& timer, float fullTime, float dt, Ramp mode)
{
    if (fullTime <= 0.0f) return;
    const float ratio = timer / fullTime;
    // Read before the next line overwrites the pedal; in Replacing mode the new value would say
    // nothing about the driver's foot.
    const bool pressed = pedal > 0.0f;
    // Limiting caps the pedal, so letting go drops it to 0 at once. Replacing puts the ratio in
    // its place: a light press also climbs to 1, and release fades out. The timer advances
    // afterwards, so with a full time of 0.5 and dt of 0.1 a full press gives 0, 0.2, 0.4.
    pedal = mode == Ramp::Limiting ? std::min(pedal, ratio) : ratio;
    timer = std::clamp(pressed ? timer + dt : timer - dt, 0.0f, fullTime);
}

} // namespace

void BikeInputHandler::UpdateBrakes(float dt)
{
    DriverActions& a = *Actions;
    const Vehicle::Properties& vp = m_vehicle->m_sProperties;
    if (!(m_vehicle->m_uiFlags & Vehicle::kFlagComputerDriven)) {
        RampPedal(a.MainBrake, MainBrakeReactionTime, vp.fullMainBrakeTime, dt, Ramp::Limiting);
        RampPedal(a.SecondaryBrake, SecondaryBrakeReactionTime, vp.fullSecondaryBrakeTime, dt, Ramp::Replacing);
    } else {
        if (a.MainBrake > 0.0f && vp.fullMainBrakeTime > 0.0f) {
            a.MainBrake = std::min(a.MainBrake, MainBrakeReactionTime / vp.fullMainBrakeTime);
            MainBrakeReactionTime = std::min(MainBrakeReactionTime + dt, vp.fullMainBrakeTime);
        }
        if (a.MainBrake <= 0.0f) MainBrakeReactionTime = 0.0f;
    }
    InputHandler::UpdateBrakes(dt);
    // Above 5 the throttle weakens the main brake: a multiplier of 0.4 leaves 40% at full
    // throttle, 70% at half and all of it at none.
    if (m_vehicle->m_fSpeed > 5.0f) a.MainBrake *= a.Throttle * (vp.fBrakeMultiplierWhenAccelerating - 1.0f) + 1.0f;
}

void BikeInputHandler::ApplyActions()
{
    InputHandler::ApplyActions();
    // The next step's smoothing in NormaliseRiderShift starts from this value.
    m_lastRiderShift = BikeActions().RiderShift;
}

void BikeInputHandler::UpdateForces()
{
    if (!m_vehicle || !m_bikeProperties || !Actions || HasRiderFallen()) return;
    const Wheel* front = m_vehicle->GetWheel(0);
    const Wheel* rear = m_vehicle->GetWheel(1);
    // A missing wheel counts as off the ground.
    IsAirborne = !(front && front->IsOnGround()) && !(rear && rear->IsOnGround());
    CIReference& chassis = m_vehicle->m_oReference;
    const Properties& p = *m_bikeProperties;
    const float shift = BikeActions().RiderShift;
    ZUN::GVector3 force = FrameForward(chassis) * (-shift * p.RiderForce);
    if (IsAirborne) force += FrameRight(chassis) * (-m_rawSteer * p.RiderForce);
    const ZUN::GVector3 at =
        FrameUp(chassis) * p.RiderForceApplicationPoint.y + FrameForward(chassis) * p.RiderForceApplicationPoint.z;
    // Only the torque is applied, so the shift turns the bike without pushing it along. With the
    // defaults a full shift acts on the 0.2 m height: 200 N * 0.2 m = 40 Nm of pitch. In the air
    // the sideways force also works on the 0.5 m forward arm, giving up to 100 Nm of yaw besides
    // 40 Nm of roll.
    chassis.m_vTorque += CollisionLib::CrossProduct(at, force);
    if (m_rider) m_rider->RiderPosition = shift;
    HoldOnFeet();
}

void BikeInputHandler::HoldOnFeet()
{
    const float speed = m_vehicle->m_fSpeed;
    const Wheel* front = m_vehicle->GetWheel(0);
    const Wheel* rear = m_vehicle->GetWheel(1);
    if (!(speed < kFeetDownSpeed) || !front || !rear || !front->IsOnGround() || !rear->IsOnGround()) return;
    CIReference& chassis = m_vehicle->m_oReference;
    // 1 at a standstill, 0.5 at half of kFeetDownSpeed, so the hold fades out without a jump.
    const float hold = 1.0f - speed / kFeetDownSpeed;
    const float mass = chassis.GetMass();
    // The frame's inertia is its mass times the inverse of this.
    const float inverseYaw = chassis.m_vIBodyInv.y;
    const float yaw = inverseYaw > 0.0f ? mass / inverseYaw : 0.0f;
    // The slide and the turn die away within a fifth of a second.
    constexpr float kSettle = 5.0f;
    const ZUN::GVector3 right = FrameRight(chassis);
    // Scaling by inertia here and by mass below makes heavy and light bikes settle at the same
    // rate.
    chassis.m_vTorque.y -= yaw * kSettle * chassis.m_vOmega.y * hold;
    chassis.AddForce(right * (-mass * kSettle * chassis.m_vSpeed.Dot(right) * hold));
}

void BikeInputHandler::WriteState(NET::BitStream& stream) const { stream.WriteFloat(RiderLean); }

bool BikeInputHandler::ReadState(NET::BitStream& stream)
{
    const float lean = stream.ReadFloat();
    if (stream.ReadFailed() || !std::isfinite(lean)) return false;
    RiderLean = lean;
    return true;
}

float BikeInputHandler::CurrentWheelSteer() const
{
    for (int i = 0; i < m_vehicle->GetWheelCount(); ++i) {
        const Wheel* w = m_vehicle->GetWheel(i);
        if (w && w->m_bIsSteering) return w->m_sData.fSteer;
    }
    // Without a steered wheel the angle reads as straight ahead.
    return 0.0f;
}

} // namespace Physics
