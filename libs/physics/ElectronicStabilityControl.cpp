// Stability control.
#include "libs/physics/ElectronicStabilityControl.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/StateEncoding.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

using StateRanges::kEscHalfPi;
using StateRanges::kEscTimerRange;
using StateRanges::kEscDriftAngleRange;

// (x - low) / (high - low) within [0, 1]; a span of zero is a step at low.
float EscRamp(float x, float low, float high)
{
    if (high == low) return x > low ? 1.0f : 0.0f;
    // With the default speed limits, 36.1 m/s lies halfway: (36.1 - 2.8) / (69.4 - 2.8) = 0.5.
    return std::clamp((x - low) / (high - low), 0.0f, 1.0f);
}

} // namespace

ZUN_METADATA_DEFINE(ElectronicStabilityControlProperties, "Physics::ElectronicStabilityControl::Properties")
{
    using P = ElectronicStabilityControlProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    // Degrees in the data files, radians in the record.
    c.Member("StartAngle", &P::StartAngle).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("MaxAngle", &P::MaxAngle).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("Linearity", &P::Linearity);
    c.Member("BackToCenterMultiplier", &P::BackToCenterMultiplier);
    c.Member("ArcadeIntensity", &P::ArcadeIntensity);
    c.Member("RealisticIntensity", &P::RealisticIntensity);
    c.Member("ArcadeOffIntensity", &P::ArcadeOffIntensity);
    c.Member("RealisticOffIntensity", &P::RealisticOffIntensity);
    c.Member("MinSpeed", &P::MinSpeed);
    c.Member("MaxSpeed", &P::MaxSpeed);
    c.Member("HandbrakeTimer", &P::HandbrakeTimer);
    c.Member("UltraArcadeIntensity", &P::UltraArcadeIntensity);
    c.Member("UltraArcadeOffIntensity", &P::UltraArcadeOffIntensity);
    c.Member("ThrottleReductionPercentage", &P::ThrottleReductionPercentage);
}

ZUN_METADATA_DEFINE(ElectronicStabilityControl, "Physics::ElectronicStabilityControl")
{
    using E = ElectronicStabilityControl;
    c.Parent<ElectronicControlUnit>().StructId(ZUN::Hash64("ElectronicStabilityControl"));
    c.Member("m_isActive", &E::m_isActive);
    c.Member("m_isIntervening", &E::m_isIntervening);
    c.Member("m_frameTime", &E::m_frameTime);
}

template struct VehicleElementPropertiesOf<ElectronicStabilityControlProperties, ElectronicStabilityControl>;

uint64_t ElectronicStabilityControl::GetClassId() const { return ZUN::Hash64("ElectronicStabilityControl"); }

void ElectronicStabilityControl::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

const char* ElectronicStabilityControl::CheckWheels(const Properties& p, int wheelCount)
{
    // The two ultra intensities are left out because their torque brakes no wheel; it needs the
    // contact normal of wheel 1, and Correct tests for that wheel itself.
    const bool brakes = p.RealisticIntensity > 0.0f || p.ArcadeIntensity > 0.0f || p.RealisticOffIntensity > 0.0f ||
                        p.ArcadeOffIntensity > 0.0f;
    if (brakes && wheelCount < 4) return "a stability control that brakes single wheels needs four wheels";
    return "";
}

// Switching off also drops the last angle and the running fade, so neither carries over from
// before. UpdateControls may still act afterwards, through the off intensities.
void ElectronicStabilityControl::SetActive(bool on)
{
    m_isActive = on;
    if (on) return;
    m_isIntervening = false;
    m_previousDriftAngle = 0.0f;
    m_handbrakeTimeLeft = 0.0f;
}

// Works in two stages: a row of early exits decides whether a correction is due at all, then the
// angle between heading and travel is turned into a strength k that Correct applies.
void ElectronicStabilityControl::UpdateControls(float)
{
    const Properties& p = Properties1;
    Vehicle& v = *m_vehicle;
    m_isIntervening = false;
    const bool enabled =
        m_isActive || p.ArcadeOffIntensity > 0.0f || p.RealisticOffIntensity > 0.0f || p.UltraArcadeOffIntensity > 0.0f;
    float fade = 1.0f;
    // Each step with this brake applied rearms the timer and skips the correction, so a deliberate
    // handbrake slide is left alone.
    if (v.m_fRearBrake > 0.1f) {
        m_handbrakeTimeLeft = p.HandbrakeTimer;
        return;
    }
    // After the secondary brake the correction fades in again.
    if (m_handbrakeTimeLeft > 0.0f && p.HandbrakeTimer > 0.0f) {
        // The first step after release gives 1 - 3 / 3 = 0 and one with 1.5 s left gives 0.5. This
        // runs before the exits below, so the timer also counts down while the car is slow, in
        // reverse or airborne.
        fade = 1.0f - m_handbrakeTimeLeft / p.HandbrakeTimer;
        m_handbrakeTimeLeft = std::max(m_handbrakeTimeLeft - m_frameTime, 0.0f);
    }
    // Written as a negated comparison, the speed test also leaves when the speed is not a number.
    if (!enabled || !(v.m_fSpeed >= p.MinSpeed) || v.GetEngine().IsInReverse()) return;
    bool grounded = false, slipping = false;
    // One wheel on the ground and one slipping are enough, and they need not be the same wheel.
    for (int i = 0; i < v.GetWheelCount(); ++i) {
        grounded = grounded || v.GetWheel(i)->IsOnGround();
        slipping = slipping || v.GetWheel(i)->m_fSlip > 0.01f;
    }
    if (!grounded || !slipping) return;

    const CIReference& frame = v.m_oReference;
    const ZUN::GMatrix& r = frame.m_mRotation;
    // The rows of the rotation matrix are the chassis axes in world space: row 2 is forward here,
    // and Correct takes row 1 as up.
    const ZUN::GVector3 forward{r.m[2][0], r.m[2][1], r.m[2][2]};
    ZUN::GVector3 direction = frame.m_vSpeed;
    // A zero velocity stays zero; the cross product and the angle then come out as 0.
    if (direction.LengthSq() > 0.0f) direction.Normalize();
    // Both vectors have unit length, so the length of the product is the sine of the slide angle,
    // while its direction tells Correct to which side the nose has turned.
    const ZUN::GVector3 c = CollisionLib::CrossProduct(forward, direction);
    const float sine = c.Length();
    // Rounding can lift the sine slightly above 1, where asin has no result, so values near 1 take
    // the limit directly.
    const float a = sine > 0.9999f ? kEscHalfPi : std::asin(sine);
    if (a > p.StartAngle) {
        // A correction made by the off intensities alone does not count as an intervention.
        m_isIntervening = m_isActive;
        // With the defaults, 1 degree to start and a span of 10, a slide of 6 degrees gives 0.5
        // and one of 11 degrees or more gives 1.
        const float t = p.MaxAngle > 0.0f ? std::clamp((a - p.StartAngle) / p.MaxAngle, 0.0f, 1.0f) : 1.0f;
        const float throttle = v.m_fThrottle;
        v.m_fThrottle = throttle + (throttle * t - throttle) * p.ThrottleReductionPercentage;
        // At MinSpeed the ramp is 0 and so is the correction. At MaxSpeed with no fade, a t of 0.5
        // and a linearity of 1.2 give about 0.44.
        float k = std::pow(t, p.Linearity) * EscRamp(v.m_fSpeed, p.MinSpeed, p.MaxSpeed) * fade;
        if (a - m_previousDriftAngle < 0.0f) k *= p.BackToCenterMultiplier;
        Correct(k, c);
    }
    // Stored below the start angle too, so the next step can tell a growing slide from a shrinking
    // one.
    m_previousDriftAngle = a;
}

void ElectronicStabilityControl::Correct(float k, const ZUN::GVector3& c)
{
    const Properties& p = Properties1;
    Vehicle& v = *m_vehicle;
    CIReference& frame = v.m_oReference;
    const ZUN::GMatrix& r = frame.m_mRotation;
    const ZUN::GVector3 up{r.m[1][0], r.m[1][1], r.m[1][2]};
    const bool side = c.Dot(up) > 0.0f;
    const Wheel* steered = v.GetFirstSteeredWheel();
    const float s = steered ? steered->m_sData.fSteer : 0.0f;
    // Steering against the slide: nose right of the path and wheels to the left, or the reverse. A
    // steer of 0, or no steered wheel, does not count.
    const bool counterSteering = (side && s < 0.0f) || (!side && s > 0.0f);
    const float realistic = m_isActive ? p.RealisticIntensity : p.RealisticOffIntensity;
    const float arcade = m_isActive ? p.ArcadeIntensity : p.ArcadeOffIntensity;
    if (realistic > 0.0f || arcade > 0.0f) {
        // The wheel on the side away from the nose, whose braking yaws the car back onto its
        // path: a rear one while the driver counter-steers, otherwise the front one. Wheels 0
        // and 1 are on the left (the chassis' -x), 2 and 3 on the right; without side the
        // nose has turned right of the path; a negative steer steers right.
        const int index = counterSteering ? (s < 0.0f ? 3 : 1) : (side ? 2 : 0);
        // With the nose right of the path, a steer of 0.2 (left) picks wheel 1, and a steer of 0
        // picks wheel 0.
        Wheel* w = v.GetWheel(index);
        const Suspension* suspension = v.GetSuspension(index);
        if (w) {
            const float b = k * realistic;
            // The pedal is raised, never lowered: a driver already braking this wheel harder keeps
            // that braking.
            if (w->m_brake.GetPedal() < b) w->m_brake.SetPedals(b, 0.0f);
            if (arcade > 0.0f && suspension) {
                const float lever = suspension->m_spokeToCMOffset.x;
                // Force times lever arm, about the chassis' up axis. The sign of the lever decides
                // which way the torque turns the car; a force of 3000 with k 0.5, intensity 1 and
                // a lever of 0.8 gives 1200.
                frame.m_vTorque += up * (w->m_brake.GetProperties().brakeForce * k * arcade * lever);
            }
        }
    }
    const float ultra = m_isActive ? p.UltraArcadeIntensity : p.UltraArcadeOffIntensity;
    // This torque does not depend on the wheel picked above, but it needs wheel 1 for its axis.
    if (ultra > 0.0f && v.GetWheel(1)) {
        const ZUN::GVector3& n = v.GetWheel(1)->GetContactPatch().GetNormal();
        frame.m_vTorque += n * (ultra * k * (side ? 1.0f : -1.0f));
    }
}

void ElectronicStabilityControl::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    CollisionLib::WriteStateValue(stream, m_handbrakeTimeLeft, kEscTimerRange, compact);
    CollisionLib::WriteStateValue(stream, m_previousDriftAngle, kEscDriftAngleRange, compact);
}

bool ElectronicStabilityControl::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    const float timer = CollisionLib::ReadStateValue(stream, kEscTimerRange, compact);
    const float angle = CollisionLib::ReadStateValue(stream, kEscDriftAngleRange, compact);
    // Both values are read and tested before either member changes, so a refused stream leaves the
    // state as it was.
    if (stream.ReadFailed() || !std::isfinite(timer) || !std::isfinite(angle)) return false;
    m_handbrakeTimeLeft = timer;
    m_previousDriftAngle = angle;
    return true;
}

} // namespace Physics
