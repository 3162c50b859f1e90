/*
 * Turns what the physics does to a vehicle into output for its player's controller: motor rumble
 * on a pad, or spring, damper and constant forces on a wheel. Collision reports arrive through the
 * link that Attach subscribes and are only stored, as cues, a strongest impulse and pulse
 * strengths. UpdateRumble then picks one of the two paths by the input profile, and that path uses
 * up its own share of the stored values. Terrain vibration is filtered on both paths from the
 * value of the step before, so steps must run in order.
 */
#include "libs/gamelib/PlayFeedback.h"

#include <algorithm>
#include <cmath>

#include "game/input/InputPeripheral.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/ForceFeedbackProperties.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/gamelib/RumbleManager.h"
#include "libs/gamelib/RumbleProperties.h"
#include "libs/physics/ContactPatch.h"
#include "libs/physics/Engine.h"
#include "libs/physics/Wheel.h"
#include "platform/engine/InputManager.h"

namespace {
const ZUN::CObjectId kWallColli("WallColli");
const ZUN::CObjectId kVehicleColli("VehicleColli");
const ZUN::CObjectId kFord("Ford");
const ZUN::CObjectId kGearChange("GearChange");
const ZUN::CObjectId kTerrainVibration("TerrainVibration");
// Stands for no effect in this step. Rumble compares against it so that an effect already started
// keeps the lower-ranked ones out.
const ZUN::CObjectId kNoEffect("");

// The physics state bits that take the controller's feedback away: AI driven, and the
// vehicle's other control states (finished, remote among them).
constexpr uint32_t kRumbleOffBits = (1u << 1) | (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) |
                                    (1u << 9) | (1u << 13);
constexpr uint32_t kForcesOffBits = (1u << 1) | (1u << 3) | (1u << 5);

float FeedbackDot(const ZUN::GVector3& a, const ZUN::GVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }


// The bump under a wheel on the ground, signed along the contact normal (0 off it).
float FeedbackWheelBump(Physics::Wheel& wheel)
{
    if (!wheel.IsOnGround()) return 0.0f;
    Physics::ContactPatch& patch = wheel.GetContactPatch();
    const ZUN::GVector3 a = patch.GetPosition();
    const ZUN::GVector3 b = patch.GetPositionNoBump();
    // The offset between the contact point with and without the bump, projected on the normal: a
    // point raised by 0.02 along the normal gives 0.02, a dip gives a negative value.
    const ZUN::GVector3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    const float v = FeedbackDot(d, patch.GetNormal());
    return std::isfinite(v) ? v : 0.0f;
}

float FeedbackSignedPower(float x, float e)
{
    // The power is taken of the magnitude and the sign put back, because pow of a negative base
    // with a fractional exponent is NaN: -0.25 with exponent 0.5 gives -0.5. Zero leaves early, as
    // pow would turn it into 1 for exponent 0 and into infinity for a negative one.
    if (x == 0.0f) return 0.0f;
    return (x < 0.0f ? -1.0f : 1.0f) * std::pow(std::fabs(x), e);
}
} // namespace

void PlayFeedback::Attach(CXR_PhysicsComponent* physics)
{
    m_pPhysics = physics;
    // Detached before the null test, so attaching null also ends the subscription to the former
    // vehicle.
    m_collisionLink.Detach();
    if (!physics) return;
    physics->SubscribeCollisions(m_collisionLink);
    const float* k = ForceFeedbackProperties::Get().wheelAligningTorqueCoefficients;
    for (int i = 0; i < physics->GetWheelCount(); ++i)
        if (Physics::Wheel* wheel = physics->GetWheel(i)) wheel->SetAligningCoefficients(k[0], k[1], k[2]);
}

float PlayFeedback::Pulse(float deltaV)
{
    if (!std::isfinite(deltaV)) return 0.0f;
    // A speed change up to 2 gives no pulse and one of 10 or more a full pulse; 6 gives (6 - 2) /
    // 8 = 0.5. The sign is lost here, so a caller that needs the direction must restore it.
    return std::clamp((std::fabs(deltaV) - 2.0f) / (10.0f - 2.0f), 0.0f, 1.0f);
}

// The floor of 0.51 keeps light hits noticeable: an impulse of 20 gives 0.25 and is raised to
// 0.51, 60 gives 0.75, and 80 or more gives 1.
float PlayFeedback::WallIntensity(float impulse) { return std::min(std::max(impulse / 80.0f, 0.51f), 1.0f); }
float PlayFeedback::VehicleIntensity(float impulse) { return std::min(std::max(impulse / 100.0f, 0.51f), 1.0f); }

void PlayFeedback::OnCollision(const Physics::CollisionReport& report)
{
    // A report without another object counts as kind 0 and therefore as a wall.
    const int kind = report.otherObject ? report.otherObject->GetCollisionGroupType() : 0;
    m_ucCues |= kind == 1 || kind == 2 ? kCueVehicle : kCueWall;
    // Several reports can come in between two steps. The cues add up and the strongest impulse
    // wins, until Rumble or StopRumble clears them.
    if (std::isfinite(report.impulse) && report.impulse > m_fImpulse) m_fImpulse = report.impulse;
    const float mass = m_pPhysics ? m_pPhysics->GetMass() : 0.0f;
    // Impulse over mass is the change of speed. Without a positive mass or a finite impulse it
    // stays 0, which makes both pulses 0 as well.
    const float deltaV = mass > 0.0f && std::isfinite(report.impulse) ? report.impulse / mass : 0.0f;
    m_fRumbleDeltaSpeed = deltaV * 3.6f;
    if (!m_pPhysics) return;
    const ZUN::GMatrix& m = m_pPhysics->m_oReference.m_mRotation;
    // The hit is split along the body's own axes: row 2 points forward, row 0 sideways.
    const float frontal = FeedbackDot(report.normal, PoseMath::Row(m, 2)) * deltaV;
    const float side = FeedbackDot(report.normal, PoseMath::Row(m, 0)) * deltaV;
    // The frontal pulse keeps the largest value and carries no sign; the side pulse follows the
    // latest report and is signed, so the wheel can tell left from right.
    m_fFrontal = std::max(m_fFrontal, Pulse(frontal));
    m_fSide = side > 0.0f ? Pulse(side) : side < 0.0f ? -Pulse(side) : 0.0f;
}

void PlayFeedback::UpdateRumble(ZUN::CInputManager* input, int row, float dt, CXR_BaseVehicle* vehicle, CAbsRace* race)
{
    // Tested before the other conditions, so a held vehicle's motors are silenced even when its
    // rumble is switched off.
    if (race && race->IsHoldingVehicles()) {
        StopRumble(input, row, dt);
        return;
    }
    if (row < 0 || !vehicle || !vehicle->ActiveFlag || !m_bRumbleOn) return;
    CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent();
    if (!physics || (physics->m_uiFlags & kRumbleOffBits)) return;
    const auto* peripheral = static_cast<const InputPeripheral*>(vehicle->GetComponent(CXR_BaseVehicle::kSlotInput));
    // Without a peripheral in the input slot the vehicle falls through to plain rumble.
    if (peripheral && peripheral->GetProfile() == kWheelProfile) {
        ForceFeedbackStep(input, row, dt, physics);
        return;
    }
    Rumble(input, row, dt, physics);
}

void PlayFeedback::Rumble(ZUN::CInputManager* input, int row, float dt, CXR_PhysicsComponent* physics)
{
    const RumbleProperties& p = RumbleProperties::Get();
    // Effects are tried in order of rank: collision, ford, gear change. Each counts as current
    // only when the manager accepts it, so a refused one leaves room for the next.
    m_currentEffect = kNoEffect;
    // Collisions.
    if ((m_ucCues & kCueWall) && m_fImpulse > kImpulseThreshold) {
        if (m_rumble.Play(row, kWallColli, WallIntensity(m_fImpulse), 0.5f)) m_currentEffect = kWallColli;
    } else if ((m_ucCues & kCueVehicle) && m_fImpulse > kImpulseThreshold) {
        if (m_rumble.Play(row, kVehicleColli, VehicleIntensity(m_fImpulse), 0.5f)) m_currentEffect = kVehicleColli;
    }
    // Cleared whether or not an effect was played, so a hit below the threshold is not added to a
    // later one.
    m_ucCues = 0;
    m_fImpulse = 0.0f;
    // Fords.
    if (m_currentEffect == kNoEffect) {
        ZUN::GVector3 sum{0, 0, 0};
        for (int i = 0; i < physics->GetWheelCount(); ++i)
            if (const Physics::Wheel* wheel = physics->GetWheel(i)) {
                sum.x += wheel->m_vWaterDragForce.x;
                sum.y += wheel->m_vWaterDragForce.y;
                sum.z += wheel->m_vWaterDragForce.z;
            }
        // The drag of the wheels is summed as vectors before its length is taken, and 4000 means
        // full strength: a total of 1000 gives 0.25.
        const float m = std::sqrt(FeedbackDot(sum, sum)) / 4000.0f;
        if (m > 0.0f && std::isfinite(m) && m_rumble.Play(row, kFord, std::min(m, 1.0f), 4.0f * dt))
            m_currentEffect = kFord;
    }
    // Gear changes.
    const Physics::Engine& engine = physics->GetEngine();
    const float speed = physics->GetSpeed();
    if (m_currentEffect == kNoEffect) {
        // The first pass loads the countdown from the properties; later ones reload it only when
        // it has run out.
        if (!m_bGearCountdownSet) {
            m_fGearCountdown = p.gearChangeDuration;
            m_bGearCountdownSet = true;
        }
        if (engine.GetShiftTime() > 0.0f && engine.GetGear() > 1 && speed > 0.1f) {
            if (m_bGearArmed) {
                if (m_fGearCountdown > 0.0f) {
                    if (m_rumble.Play(row, kGearChange, p.gearChangeIntensity, 4.0f * dt)) m_currentEffect = kGearChange;
                    // Falls even when the manager refuses the effect, so one long shift cannot
                    // rumble past the set duration.
                    m_fGearCountdown -= dt;
                } else {
                    // Disarmed until the shift condition has been false for a step, otherwise the
                    // same shift would start the effect again.
                    m_bGearArmed = false;
                    m_fGearCountdown = p.gearChangeDuration;
                }
            }
        } else {
            m_bGearArmed = true;
        }
    }
    // The terrain under the wheels.
    if (speed > 0.1f && p.terrainVibrationIntensity > 0.000001f) {
        float sum = 0.0f;
        // Divisor for the speed when the first wheel has no terrain. Only wheel 0 sets it, while
        // the bumps of the wheels are all summed.
        float highest = 1.0f;
        for (int i = 0; i < physics->GetWheelCount(); ++i) {
            Physics::Wheel* wheel = physics->GetWheel(i);
            if (!wheel) continue;
            sum += std::pow(std::fabs(FeedbackWheelBump(*wheel)), p.terrainVibrationExponent);
            if (i == 0)
                if (const Physics::TerrainProperties* t = wheel->GetContactPatch().GetTerrain())
                    highest = t->SpeedWithHighestRumble;
        }
        // Rumble grows with speed up to the terrain's peak speed: 5 with a peak of 20 gives 0.25,
        // and 20 or more gives 1.
        const float f = highest > 0.0f ? std::min(speed / highest, 1.0f) : 1.0f;
        const float target = f * p.terrainVibrationIntensity * sum;
        // Separate damping for rising and falling. The damping is the share of the old value that
        // stays: 0.75 with an old value of 0 and a target of 0.4 gives 0.1.
        const float d = m_fTerrainVibration < target ? p.terrainVibrationIncreaseDamping : p.terrainVibrationDecreaseDamping;
        float v = (1.0f - d) * target + d * m_fTerrainVibration;
        // A value that is not finite is dropped to 0, since the filter would otherwise carry it
        // into the following steps.
        m_fTerrainVibration = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        m_rumble.SetDirectValues(row, kTerrainVibration, m_fTerrainVibration);
    }
    m_rumble.UpdateMotors(input, row, dt);
}

void PlayFeedback::StopRumble(ZUN::CInputManager* input, int row, float dt)
{
    if (row < 0) return;
    if (m_bStopAll) {
        if (input) input->StopAllForces(row);
        return;
    }
    // The step in whole milliseconds, fraction dropped: 1/60 s gives 16.
    if (input) input->SetMotors(row, 2, m_zeroMotors, uint32_t(dt * 1000.0f));
    m_currentEffect = kNoEffect;
    // Hits stored during a stop are forgotten, so they do not rumble once the vehicle is let go.
    m_fImpulse = 0.0f;
    m_ucCues = 0;
}

void PlayFeedback::StopForces(ZUN::CInputManager* input, int pad)
{
    // Stops the device once; further calls do nothing until ForceFeedbackStep marks the forces
    // active again.
    if (!m_bForcesActive) return;
    if (input) input->StopAllForces(pad);
    m_bForcesActive = false;
}

void PlayFeedback::ForceFeedbackStep(ZUN::CInputManager* input, int pad, float dt, CXR_PhysicsComponent* physics)
{
    const ForceFeedbackProperties& P = ForceFeedbackProperties::Get();
    if (!physics || (physics->m_uiFlags & kForcesOffBits)) {
        StopForces(input, pad);
        return;
    }
    // After a collision pulse the regular forces pause until the timer runs out. The max lands it
    // on exactly 0, which the test for inequality relies on, and the step that reaches 0 still
    // returns.
    if (m_collisionFeedbackTimer != 0.0f) {
        m_collisionFeedbackTimer = std::max(m_collisionFeedbackTimer - dt, 0.0f);
        StopForces(input, pad);
        return;
    }
    m_bForcesActive = true;
    const CIReference& body = physics->m_oReference;
    const bool backwards = FeedbackDot(PoseMath::Row(body.m_mRotation, 2), *body.GetSpeedAddress()) < 0.0f;
    const float f = backwards ? 0.5f : 1.0f;
    // The tyres' aligning torque.
    float torque = 0.0f;
    for (int i = 0; i < physics->GetWheelCount(); ++i)
        if (const Physics::Wheel* wheel = physics->GetWheel(i)) torque += wheel->m_fAligningMoment;
    // With a limit of 40, a torque of 30 gives 0.75 forwards and 0.375 backwards. A limit of 0
    // switches the torque off instead of dividing by it.
    float t = P.aligningTorqueLimit != 0.0f ? std::clamp(torque / P.aligningTorqueLimit * f, -1.0f, 1.0f) : 0.0f;
    // Comes after the clamp because clamp lets NaN through.
    if (!std::isfinite(t)) t = 0.0f;
    if (P.aligningTorqueExponential != 1.0f) t = FeedbackSignedPower(t, P.aligningTorqueExponential);
    const Physics::Engine& engine = physics->GetEngine();
    const float limiter = engine.m_rpsLimiter;
    if (input) input->PlayLeds(pad, limiter > 0.0f ? std::clamp(engine.GetSpeed() / limiter, 0.0f, 1.0f) : 0.0f);
    // The damper, full at standstill.
    const float s = physics->GetSpeed();
    const float u = backwards ? P.maxSpeedForDampingReverse : P.maxSpeedForDamping;
    float d = 0.0f;
    // Falls in a line from 1 at standstill to 0 at the lower speed: 4 of 10 gives 0.6. It stays 0
    // up to the upper speed and then climbs again: with 50 as that speed, 75 gives 0.5 and 100
    // gives 1.
    if (s <= u) d = u > 0.0f ? 1.0f - s / u : 0.0f;
    else if (s >= P.minSpeedForDamping && P.minSpeedForDamping > 0.0f) d = s / P.minSpeedForDamping - 1.0f;
    d = std::isfinite(d) ? std::clamp(d, 0.0f, 1.0f) : 0.0f;
    // The grip of the surface first in order under the wheels.
    float G = 1.0f;
    // Starts above the expected material indices, so the lowest index wins and the first wheel
    // keeps a tie. Without terrain the grip stays 1.
    int order = 1 << 30;
    for (int i = 0; i < physics->GetWheelCount(); ++i) {
        Physics::Wheel* wheel = physics->GetWheel(i);
        const Physics::TerrainProperties* terrain = wheel ? wheel->GetContactPatch().GetTerrain() : nullptr;
        if (terrain && terrain->material.index < order) {
            order = terrain->material.index;
            G = terrain->ForceFeedbackFriction;
        }
    }
    const float W = P.wheelsGripForcePercentage;
    const float R = P.wheelGripFromRealPhysicsPercentage;
    // R shares the grip between the physical torque and an artificial centring spring: at 1 the
    // spring vanishes, at 0 the torque does. The spring also weakens as the damper grows.
    const float a = W * (R * t) * G;
    if (input) {
        input->PlaySpringForce(pad, 0.0f, W * ((1.0f - R) * (1.0f - d)) * G, 1.0f);
        input->PlayDamperForce(pad, G * d * W);
    }
    // The terrain's vibration.
    if (s > 0.1f) {
        // The bumps keep their sign here, so a rise under one wheel can cancel a dip under
        // another, unlike in Rumble.
        float sum = 0.0f;
        for (int i = 0; i < physics->GetWheelCount(); ++i)
            if (Physics::Wheel* wheel = physics->GetWheel(i); wheel && wheel->IsOnGround())
                sum += FeedbackSignedPower(FeedbackWheelBump(*wheel), P.terrainVibrationExponent);
        float v = (1.0f - P.terrainVibrationDamping) * (P.terrainVibrationIntensity * sum) +
                  P.terrainVibrationDamping * m_fForceFeedbackTerrainVibrationStrenght;
        v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        m_fForceFeedbackTerrainVibrationStrenght = v;
        // The vibration and the aligning torque share the one constant force, so they must be sent
        // as a sum; a second call for either would not be a separate force.
        if (input) input->PlayConstantForce(pad, v * P.terrainVibrationForcePercentage + a);
    } else if (input) {
        input->StopConstantForce(pad);
    }
    // In the air.
    const Physics::Wheel* first = physics->GetWheel(0);
    // Only wheels 0 and 2 are looked at, and either one touching is enough. With two wheels or
    // fewer, wheel 0 decides alone.
    const Physics::Wheel* third = physics->GetWheelCount() > 2 ? physics->GetWheel(2) : nullptr;
    const bool grounded = (first && first->IsOnGround()) || (third && third->IsOnGround());
    if (input) {
        if (grounded) input->StopCarAirborne(pad);
        else input->PlayCarAirborne(pad);
    }
    // Collision pulses.
    if (m_fFrontal != 0.0f) {
        if (input) input->PlayFrontalCollisionForce(pad, m_fFrontal);
        // Used up even without an input manager, so an old hit is not played later. The timer set
        // next pauses the regular forces from the following step on.
        m_fFrontal = 0.0f;
        m_collisionFeedbackTimer = P.collisionFeedbackEventDuration;
    }
    if (m_fSide != 0.0f) {
        if (input) input->PlaySideCollisionForce(pad, m_fSide);
        m_fSide = 0.0f;
        m_collisionFeedbackTimer = P.collisionFeedbackEventDuration;
    }
}
