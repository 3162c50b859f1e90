// The older lean law of bikes.
#include "libs/physics/OldPhysicsBikeInputHandler.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/Wheel.h"

namespace Physics {

// Turns the steering byte into a smoothed lean and makes the chassis and front wheel follow it.
// UpdateForces limits the lean by forward speed, updates DesiredLean, applies roll and yaw
// torques, and then runs the base handler's forces. UpdateSteering derives the wheel angle from
// the same DesiredLean, except while catching a slide. Because DesiredLean carries over from step
// to step, it is cleared on reset and travels with the saved state.
ZUN_METADATA_DEFINE(OldPhysicsBikeInputHandlerProperties, "Physics::OldPhysicsBikeInputHandler::Properties")
{
    using P = OldPhysicsBikeInputHandlerProperties;
    using ZUN::Metadata::kTypeSpeed;
    c.Parent<BikeInputHandler::Properties>().StructId(P::kClassId);
    c.Member("OldLeanParameter", &P::OldLeanParameter);
    c.Member("OldLeanDampParameter", &P::OldLeanDampParameter);
    c.Member("OldSteerParameter", &P::OldSteerParameter);
    c.Member("BrakeLeaveTrajectory", &P::BrakeLeaveTrajectory);
    c.Member("CountersteerFactor", &P::CountersteerFactor);
    c.Member("FrontBrakeBackSmorzerMult", &P::FrontBrakeBackSmorzerMult);
    c.Member("LeanSmorzOut", &P::LeanSmorzOut);
    c.Member("LeanBrakeSmorzOutCoeff", &P::LeanBrakeSmorzOutCoeff);
    c.Member("LeanSmorzBack", &P::LeanSmorzBack);
    c.Member("LeanSmorzHard", &P::LeanSmorzHard);
    c.Member("LeanThreshold", &P::LeanThreshold);
    c.Member("HardLeanSpeed1", &P::HardLeanSpeed1).Kind(kTypeSpeed);
    c.Member("HardLeanSpeed2", &P::HardLeanSpeed2).Kind(kTypeSpeed);
    c.Member("CounterSteerReactionTime", &P::CounterSteerReactionTime);
    c.Member("SteerFactor", &P::SteerFactor);
    c.Member("SteerLinearity", &P::SteerLinearity);
    c.Member("SteerSmorzer", &P::SteerSmorzer);
    c.Member("LowSpeedSteerCoeff", &P::LowSpeedSteerCoeff);
    c.Member("SteerLowSpeedThreshold", &P::SteerLowSpeedThreshold).Kind(kTypeSpeed);
    c.Member("SteerHighSpeedThreshold", &P::SteerHighSpeedThreshold).Kind(kTypeSpeed);
    c.Member("LeanAnimSmorzer", &P::LeanAnimSmorzer);
}

ZUN_METADATA_DEFINE(OldPhysicsBikeInputHandler, "Physics::OldPhysicsBikeInputHandler")
{
    c.Parent<BikeInputHandler>().StructId(ZUN::Hash64("OldPhysicsBikeInputHandler"));
    c.Member("DesiredLean", &OldPhysicsBikeInputHandler::DesiredLean);
    c.NoInstancer();
}

template struct VehicleElementPropertiesOf<OldPhysicsBikeInputHandlerProperties, OldPhysicsBikeInputHandler,
                                           BikeInputHandler::Properties>;
template struct BikeHandlerPropertiesOf<OldPhysicsBikeInputHandlerProperties, OldPhysicsBikeInputHandler,
                                        BikeInputHandler::Properties>;

uint64_t OldPhysicsBikeInputHandler::GetClassId() const { return ZUN::Hash64("OldPhysicsBikeInputHandler"); }

void OldPhysicsBikeInputHandler::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // The pointer is kept, not a copy, so the properties must outlive the handler. Another
    // properties type leaves it null, which switches off the lean and steering work here.
    m_oldProperties = dynamic_cast<const Properties*>(&properties);
    BikeInputHandler::Init(vehicle, properties);
}

void OldPhysicsBikeInputHandler::Reset()
{
    BikeInputHandler::Reset();
    DesiredLean = 0.0f;
}

void OldPhysicsBikeInputHandler::UpdateForces()
{
    if (m_vehicle && m_oldProperties && !HasRiderFallen()) {
        const CIReference& chassis = m_vehicle->m_oReference;
        const float u = chassis.m_vSpeed.Dot(FrameForward(chassis));
        // Full lean from 4 m/s forward; up to 0.4 of it rolling backwards.
        const float reach = std::clamp((u - 1.0f) / 3.0f, 0.0f, 1.0f) + 0.4f * std::clamp((u + 0.2f) / -0.8f, 0.0f, 1.0f);
        // At 2.5 m/s forward reach is 0.5, and at -0.6 m/s it is 0.2. Between -0.2 and 1 m/s it is
        // zero, so the target is upright whatever the steering.
        UpdateDesiredLean(m_oldProperties->LeanLimit * reach);
        ApplyLeanTorques();
    }
    BikeInputHandler::UpdateForces();
}

// A first-order filter: k is the share of the old lean kept at each call. No step length enters,
// so the smoothing counts calls, not seconds.
void OldPhysicsBikeInputHandler::UpdateDesiredLean(float maximumLean)
{
    const Properties& p = *m_oldProperties;
    // The byte is read as signed: 50 gives 0.5, and anything past 100 is clamped to full.
    float x = std::clamp(float(int8_t(m_vehicle->m_sInput.cSteer)) / kFullSteerInput, -1.0f, 1.0f);
    // The power is taken of the magnitude and the sign put back, since a negative base with a
    // fractional exponent gives NaN. Zero is skipped because an exponent of 0 would turn centred
    // steering into full lean.
    if (p.SteerLinearity != 1.0f && x != 0.0f) x = std::copysign(std::pow(std::fabs(x), p.SteerLinearity), x);
    const float target = maximumLean * x;
    const float lean = DesiredLean;
    // An exactly upright bike, or one steered to the opposite side, does not count as growing and
    // uses LeanSmorzBack.
    const bool growing = (lean > 0.0f && lean < target) || (lean < 0.0f && target < lean);
    float k = p.LeanSmorzBack;
    if (growing) {
        k = p.LeanSmorzOut;
        // Moves k toward 1, so the bike leans in more slowly under front braking: 0.983 with a
        // coefficient of 0.5 becomes 0.9915.
        if (m_vehicle->m_fFrontBrake >= 0.2f) k += p.LeanBrakeSmorzOutCoeff * (1.0f - p.LeanSmorzOut);
    }
    if (m_vehicle->m_uiFlags & Vehicle::kFlagPlayerDriven) {
        if (p.LeanSmorzHard < 1.0f) {
            const float q = p.LeanLimit > 0.0f ? std::clamp(std::fabs(lean) / p.LeanLimit, 0.0f, 1.0f)
                                               : (lean != 0.0f ? 1.0f : 0.0f);
            // Rises to 1 at the threshold and falls back to 0 at the limit; a threshold at
            // the limit (or beyond) leaves the peak there.
            float r;
            if (q < p.LeanThreshold) r = p.LeanThreshold > 0.0f ? q / p.LeanThreshold : 1.0f;
            else r = p.LeanThreshold < 1.0f ? (1.0f - q) / (1.0f - p.LeanThreshold) : 1.0f;
            // h scales the step toward the target. With LeanSmorzHard 0.2, an upright bike has h
            // 0.2 and a k of 0.983 rises to 0.9966; at the threshold h is 1 and k is unchanged.
            const float h = p.LeanSmorzHard + r * (1.0f - p.LeanSmorzHard);
            k = 1.0f - h * (1.0f - k);
        }
        // Tested high end first, so equal speeds never divide.
        const float speed = m_vehicle->m_fSpeed;
        if (speed > p.HardLeanSpeed2) {
            k = 1.0f;
        } else if (speed > p.HardLeanSpeed1) {
            // Blends k toward a full hold: halfway between the two speeds, 0.98 becomes 0.99.
            const float w = (speed - p.HardLeanSpeed1) / (p.HardLeanSpeed2 - p.HardLeanSpeed1);
            k = (1.0f - w) * k + w;
        }
        // Comes after the speed hold so that a lean beyond the current maximum can still come back
        // when k is 1, given a multiplier below 1.
        if (!growing && maximumLean < std::fabs(lean)) k *= p.FrontBrakeBackSmorzerMult;
    }
    // With k 0.983, a lean of 0.2 and a target of 0.5 give 0.2051.
    DesiredLean = k * lean + (1.0f - k) * target;
    // Follows the target itself, not DesiredLean, closing 7% of the gap per call at the default
    // value.
    RiderLean += (1.0f - p.LeanAnimSmorzer) * (target - RiderLean);
}

void OldPhysicsBikeInputHandler::ApplyLeanTorques()
{
    const Properties& p = *m_oldProperties;
    CIReference& chassis = m_vehicle->m_oReference;
    const ZUN::GVector3 forward = FrameForward(chassis);
    const float mass = chassis.GetMass();
    // The torques scale with the body inertia: the data's inverse, inverted back.
    const float inertiaZ = chassis.m_vIBodyInv.z > 0.0f ? 1.0f / chassis.m_vIBodyInv.z : 0.0f;
    // A zero inverse inertia gives zero here, which drops the yaw torque instead of dividing by
    // zero.
    const float inertiaY = chassis.m_vIBodyInv.y > 0.0f ? 1.0f / chassis.m_vIBodyInv.y : 0.0f;
    // The damper works on angular momentum, which already contains the inertia; the spring term
    // has to be multiplied by it.
    const float lean = -chassis.m_vAMomentum.Dot(forward) * p.OldLeanDampParameter +
                       mass * p.OldLeanParameter * inertiaZ * (DesiredLean - CurrentLean);
    chassis.m_vTorque += forward * lean;
    const Wheel* front = m_vehicle->GetWheel(0);
    const Wheel* rear = m_vehicle->GetWheel(1);
    const bool backwards = Situation && Situation->IsGoingBackwards;
    // The yaw torque needs both wheels on the ground. A missing Situation counts as not going
    // backwards.
    if (front && rear && front->IsOnGround() && rear->IsOnGround() && !backwards) {
        // Grows linearly with speed up to 30 m/s, so 15 m/s gives half the yaw torque.
        const float s = std::min(m_vehicle->m_fSpeed / 30.0f, 1.0f);
        const float a = -p.OldSteerParameter * (1.0f + m_vehicle->m_fFrontBrake * p.BrakeLeaveTrajectory);
        const float b = mass * s * inertiaY;
        // Acts about the world's vertical axis, while the lean torque above acts about the
        // chassis' forward axis.
        chassis.m_vTorque += ZUN::GVector3{0.0f, a * b * DesiredLean, 0.0f};
    }
}

// Chooses between catching a slide, easing the wheel when pushed back or reversing, and the
// speed-dependent law. Situation and Actions must exist before the call.
void OldPhysicsBikeInputHandler::UpdateSteering(float dt)
{
    if (!m_oldProperties) return;
    const Properties& p = *m_oldProperties;
    const Vehicle& v = *m_vehicle;
    const bool backwards = Situation->IsGoingBackwards;
    const float current = CurrentWheelSteer();
    float steer;
    // The cosine range selects drift angles wider than the threshold but below 90 degrees; beyond
    // that the lean decides the steering again.
    if (v.m_cosDriftAngle > 0.0f && v.m_cosDriftAngle < v.m_minCosDriftAngleForCounterSteer && v.m_fSpeed > 1.0f &&
        !v.m_isBeingPushedBack && !backwards) {
        // Catching a slide; without a reaction time the correction is whole at once.
        const float slip = v.GetWheel(0) ? v.GetWheel(0)->m_fSlipAngle : 0.0f;
        // With a step of 0.01 s and a reaction time of 0.1 s, a tenth of the slip angle is added
        // per call.
        steer = current + (p.CounterSteerReactionTime > 0.0f ? slip * dt / p.CounterSteerReactionTime : slip);
    } else {
        const float base = backwards ? v.m_fBackMaxSteer : v.m_fMaxSteer;
        const float ratio = p.LeanLimit > 0.0f ? DesiredLean / p.LeanLimit : 0.0f;
        const float s = base * ratio;
        if (v.m_isBeingPushedBack || backwards) {
            // Here the factor is the share of the gap closed, so a larger SteerSmorzer reacts
            // faster, the reverse of the lean smoothing factors.
            steer = current + (s - current) * p.SteerSmorzer;
        } else {
            const float speed = v.m_fSpeed;
            const float lo = p.SteerLowSpeedThreshold, hi = p.SteerHighSpeedThreshold;
            float w, gain;
            if (speed <= lo) {
                w = 0.0f;
                gain = p.SteerFactor * (p.LowSpeedSteerCoeff + 1.0f);
            } else if (speed < hi) {
                // Reached only with lo < speed < hi, so the divisor is positive. With the defaults
                // the gain falls from 4.8 at the low end through 2.8 midway to 0.8.
                w = (speed - lo) / (hi - lo);
                gain = p.SteerFactor * (p.LowSpeedSteerCoeff * (1.0f - w) + 1.0f);
            } else {
                w = 1.0f;
                gain = p.SteerFactor;
            }
            // At low speed the angle is linear in the lean ratio; at high speed it goes with its
            // square. A ratio of 0.5 at high speed gives 0.5 * 0.8 * 0.5 = 0.2 of the maximum
            // steer.
            steer = (1.0f + (std::fabs(ratio) - 1.0f) * w) * gain * s;
            if (speed >= 1.0f) {
                const CIReference& chassis = v.m_oReference;
                const float length = chassis.m_vSpeed.Length();
                const ZUN::GVector3 travel = length > 0.0f ? chassis.m_vSpeed * (1.0f / length) : ZUN::GVector3::ZERO;
                // For level directions this is the sine of the angle from travel to heading; the
                // clamp below keeps rounding from pushing asin outside its domain.
                const float drift = CollisionLib::CrossProduct(travel, FrameForward(chassis)).y;
                steer += std::asin(std::clamp(drift, -1.0f, 1.0f)) * p.CountersteerFactor;
            } else {
                // Fades the angle to zero at standstill; the factor reaches 1 just where the other
                // branch takes over.
                steer *= speed;
            }
        }
    }
    Actions->Steer = steer;
}

void OldPhysicsBikeInputHandler::WriteState(NET::BitStream& stream) const
{
    BikeInputHandler::WriteState(stream);
    stream.WriteFloat(DesiredLean);
}

// Reads in the order WriteState writes. RiderLean is noted first so that a bad desired lean can
// put it back.
bool OldPhysicsBikeInputHandler::ReadState(NET::BitStream& stream)
{
    const float before = RiderLean;
    if (!BikeInputHandler::ReadState(stream)) {
        stream.ReadFloat(); // keeps the reads that follow in step
        return false;
    }
    const float lean = stream.ReadFloat();
    // DesiredLean feeds into its own next value, so a NaN accepted here would persist until a
    // reset or another read.
    if (stream.ReadFailed() || !std::isfinite(lean)) {
        RiderLean = before;
        return false;
    }
    DesiredLean = lean;
    return true;
}

} // namespace Physics
