// The handlebar steering law of bikes.
#include "libs/physics/HandlebarBikeInputHandler.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/DampedResponse.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/Wheel.h"

namespace Physics {

ZUN_METADATA_DEFINE(HandlebarBikeInputHandlerProperties, "Physics::HandlebarBikeInputHandler::Properties")
{
    using P = HandlebarBikeInputHandlerProperties;
    c.Parent<BikeInputHandler::Properties>().StructId(P::kClassId);
    c.Member("HelpFactor", &P::HelpFactor);
    c.Member("HelpSteerFactor", &P::HelpSteerFactor);
    c.Member("SteadySteerLowSpeedThreshold", &P::SteadySteerLowSpeedThreshold);
    c.Member("SteadySteerHighSpeedThreshold", &P::SteadySteerHighSpeedThreshold);
    c.Member("SteadySteerCounterSteerFactor", &P::SteadySteerCounterSteerFactor);
    c.Member("LeanMaxAcceleration", &P::LeanMaxAcceleration);
    c.Member("LeanMaxSpeed", &P::LeanMaxSpeed);
    c.Member("LeanK", &P::LeanK);
    c.Member("LeanDamp", &P::LeanDamp);
    c.Member("DesiredLeanSmorz", &P::DesiredLeanSmorz);
    c.Member("HandlebarK", &P::HandlebarK);
    c.Member("HandlebarDamp", &P::HandlebarDamp);
    c.Member("LoadMinPercentage", &P::LoadMinPercentage);
    c.Member("LoadMaxPercentage", &P::LoadMaxPercentage);
    c.Member("LoadSmorz", &P::LoadSmorz);
}

ZUN_METADATA_DEFINE(HandlebarBikeInputHandler, "Physics::HandlebarBikeInputHandler")
{
    using H = HandlebarBikeInputHandler;
    c.Parent<BikeInputHandler>().StructId(ZUN::Hash64("HandlebarBikeInputHandler"));
    c.Member("Load", &H::Load);
    c.Member("DesiredSideForce", &H::DesiredSideForce);
    c.Member("DesiredSlipAngle", &H::DesiredSlipAngle);
    c.Member("DesiredTorqueOnZ", &H::DesiredTorqueOnZ);
    c.NoInstancer();
}

template struct VehicleElementPropertiesOf<HandlebarBikeInputHandlerProperties, HandlebarBikeInputHandler,
                                           BikeInputHandler::Properties>;
template struct BikeHandlerPropertiesOf<HandlebarBikeInputHandlerProperties, HandlebarBikeInputHandler,
                                        BikeInputHandler::Properties>;

uint64_t HandlebarBikeInputHandler::GetClassId() const { return ZUN::Hash64("HandlebarBikeInputHandler"); }

void HandlebarBikeInputHandler::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    BikeInputHandler::Init(vehicle, properties);
    m_handlebarProperties = dynamic_cast<const Properties*>(&properties);
    m_loadSmoothingKnown = false;
    const World* world = vehicle.GetWorld();
    if (world && world->GetFixedStep() > 0.0f) UpdateLoadSmoothing(world->GetFixedStep());
}

void HandlebarBikeInputHandler::UpdateLoadSmoothing(float step)
{
    const float half = m_handlebarProperties ? m_handlebarProperties->LoadSmorz : 0.0f;
    m_loadSmoothing = half > 0.0f ? 1.0f - std::pow(0.5f, step / half) : 1.0f;
    m_loadSmoothingKnown = true;
}

void HandlebarBikeInputHandler::Reset()
{
    BikeInputHandler::Reset();
    Load = DesiredSlipAngle = DesiredSideForce = DesiredTorqueOnZ = 0.0f;
}

void HandlebarBikeInputHandler::UpdateSteering(float dt)
{
    if (!m_handlebarProperties) return;
    const Properties& p = *m_handlebarProperties;
    // A vehicle without a world step smooths the load over the steps it is given.
    if (!m_loadSmoothingKnown && dt > 0.0f) UpdateLoadSmoothing(dt);
    DesiredSideForce = 0.0f;
    float target = 0.0f;
    if (!HasRiderFallen()) {
        RiderLean += (p.LeanLimit * m_rawSteer - RiderLean) * (1.0f - p.DesiredLeanSmorz);
        const float leanDriven = HandlebarFromLean(RiderLean);
        const float steady = SteadySteerAngle();
        const float lo = p.SteadySteerLowSpeedThreshold, hi = p.SteadySteerHighSpeedThreshold;
        const float speed = m_vehicle->m_fSpeed;
        const float w = hi != lo ? std::clamp((speed - lo) / (hi - lo), 0.0f, 1.0f) : (speed >= hi ? 1.0f : 0.0f);
        target = w * leanDriven + (1.0f - w) * steady;
    }
    m_steeringFilter.SetParameters(p.HandlebarK, p.HandlebarDamp);
    Actions->Steer = m_steeringFilter.Step(target, dt);
}

float HandlebarBikeInputHandler::HandlebarFromLean(float lean)
{
    const Properties& p = *m_handlebarProperties;
    DampedResponse predicted;
    predicted.SetValue(CurrentLean);
    predicted.SetVelocity(CurrentLeanSpeed);
    predicted.SetParameters(p.LeanK, p.LeanDamp);
    predicted.Step(lean, p.LeanPredictionStep);
    float alpha = predicted.GetAcceleration();
    if (p.LeanMaxAcceleration > 0.0f) alpha = std::clamp(alpha, -p.LeanMaxAcceleration, p.LeanMaxAcceleration);

    const CIReference& chassis = m_vehicle->m_oReference;
    Wheel& front = *m_vehicle->GetWheel(0);
    const Wheel& rear = *m_vehicle->GetWheel(1);
    const ZUN::GVector3 up = FrameUp(chassis), right = FrameRight(chassis);
    DesiredTorqueOnZ = m_vehicle->m_sProperties.fInertiaZ * (m_vehicle->GetMass() * alpha);
    const float frontHeight = (chassis.m_vPos - front.m_vPos).Dot(up);
    const float rearHeight = (chassis.m_vPos - rear.m_vPos).Dot(up);
    DesiredTorqueOnZ -= right.Dot(rear.m_vPreviousForce) * rearHeight;
    // The front's load reaches the chassis along the ground's normal at the hub: leaned, it
    // has a part across the bike whose moment the tyre's side force must also meet (asked
    // for the roll torque alone, the tyre gave about half the turn and the help the rest).
    DesiredTorqueOnZ -= right.Dot(front.GetContactPatch().GetNormal()) * front.m_fLoad * frontHeight;
    // A front hub level with the centre of mass has no lever to lean the bike with.
    DesiredSideForce = frontHeight != 0.0f ? DesiredTorqueOnZ / frontHeight : 0.0f;
    return SteerFromSideForce(right * DesiredSideForce);
}

float HandlebarBikeInputHandler::SteerFromSideForce(const ZUN::GVector3& force)
{
    const Properties& p = *m_handlebarProperties;
    Wheel& front = *m_vehicle->GetWheel(0);
    const ContactPatch& patch = front.GetContactPatch();
    const ZUN::GVector3 ground = patch.GetPlaneVelocity();
    if (ground.LengthSq() < 1.0f) return 0.0f;
    const float mass = m_vehicle->GetMass();
    Load += (front.m_fLoad - Load) * m_loadSmoothing;
    Load = std::max(mass * p.LoadMinPercentage, std::min(Load, mass * p.LoadMaxPercentage));
    const ZUN::GVector3 u = ground * (1.0f / ground.Length());
    const ZUN::GVector3& n = patch.GetNormal();
    const ZUN::GVector3 side = CollisionLib::CrossProduct(n, u);
    // A force square to the tyre's side direction, or a tyre without load or grip, asks
    // for no slip at all.
    // The tyre's side force that has the asked force as its part across the bike. Asked
    // nearly along the tyre (a bike toppling at walking pace drags its contact sideways),
    // the division would ask for any force at all: it is held to twice the force asked.
    const float along = force.Dot(side);
    const float least = 0.5f * force.Length();
    DesiredSideForce = along != 0.0f ? force.LengthSq() / std::copysign(std::max(std::fabs(along), least), along) : 0.0f;
    // Nor more than the tyre's load could give: a bike on its side, its hub level with its
    // centre of mass, would ask for any force at all to lean it.
    const float most = kMostSideForcePerLoad * Load;
    DesiredSideForce = std::clamp(DesiredSideForce, -most, most);
    const float grip = front.GetCorneringStiffness() * Load;
    DesiredSlipAngle = grip != 0.0f && std::isfinite(grip) ? SafeAsin(DesiredSideForce / grip) : 0.0f;
    ZUN::GMatrix turn;
    D3DXMatrixRotationAxis(&turn, &n, DesiredSlipAngle);
    ZUN::GVector3 heading;
    D3DXVec3TransformNormal(&heading, &u, &turn);
    const CIReference& chassis = m_vehicle->m_oReference;
    return -std::atan2(heading.Dot(FrameRight(chassis)), heading.Dot(FrameForward(chassis)));
}

float HandlebarBikeInputHandler::SteadySteerAngle() const
{
    if (std::fabs(RiderLean) <= 0.001f) return 0.0f;
    const World* world = m_vehicle->GetWorld();
    const float g = world ? world->GetGravity() : World::kGravity;
    const float speed = m_vehicle->m_fSpeed;
    const float radius = speed * speed / (g * std::tan(RiderLean));
    if (!(std::fabs(radius) > 0.001f)) return 0.0f;
    float angle = std::atan(m_vehicle->m_wheelbase / radius);
    if (speed > 1.0f) {
        const CIReference& chassis = m_vehicle->m_oReference;
        const float length = chassis.m_vSpeed.Length();
        const ZUN::GVector3 travel = length > 0.0f ? chassis.m_vSpeed * (1.0f / length) : ZUN::GVector3::ZERO;
        const float drift = CollisionLib::CrossProduct(travel, FrameForward(chassis)).y;
        angle += std::asin(std::clamp(drift, -1.0f, 1.0f)) * m_handlebarProperties->SteadySteerCounterSteerFactor;
    }
    return angle;
}

void HandlebarBikeInputHandler::UpdateForces()
{
    BikeInputHandler::UpdateForces();
    if (!m_vehicle || !m_handlebarProperties || HasRiderFallen() || DesiredSideForce == 0.0f) return;
    const Properties& p = *m_handlebarProperties;
    CIReference& chassis = m_vehicle->m_oReference;
    const Wheel& front = *m_vehicle->GetWheel(0);
    Wheel& rear = *m_vehicle->GetWheel(1);
    const ZUN::GVector3 q = rear.GetContactPatch().GetSide();
    // The help makes up what the front tyre's own side force fell short by at the step
    // before (its force of this step is not summed yet): the tyre's grip across its own
    // wheel, as far as it lies across the bike's ground (its grip along the wheel, braking
    // or driving with the bars turned, is no turning force). Below a metre a second the
    // tyre's grip holds the bike still rather than turning it, and the help is the whole
    // force asked (made up against that grip, the bike turned on the grid).
    const float already = m_vehicle->m_fSpeed >= 1.0f
                              ? front.m_vPreviousTraction.Dot(front.m_vSide) * front.m_vSide.Dot(q)
                              : 0.0f;
    const float shortfall = DesiredSideForce - already;
    const ZUN::GVector3 help = q * (shortfall * p.HelpFactor);
    const ZUN::GVector3 right = FrameRight(chassis), forward = FrameForward(chassis);
    ZUN::GVector3 lever = front.m_vPos - chassis.m_vPos;
    lever -= right * lever.Dot(right);
    const float forwardScale = front.IsOnGround() ? std::fabs(right.y) * p.HelpSteerFactor : 0.0f;
    lever += forward * (lever.Dot(forward) * (forwardScale - 1.0f));
    // The help is a force at the front hub (its torque about the centre of mass and its
    // push), less its push at the centre of mass while slow: at a standstill a pure torque
    // pair, which leans the bike without sliding it sideways; from 5 m/s the whole force.
    chassis.m_vTorque += CollisionLib::CrossProduct(lever, help);
    chassis.AddForce(help * std::clamp(m_vehicle->m_fSpeed / 5.0f, 0.0f, 1.0f));
}

} // namespace Physics
