// Take-off and landing of a bike in trick sessions.
#include "game/race/TrickVehicleElement.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/BikeInputHandler.h"
#include "libs/physics/Rider.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/Wheel.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"

ZUN_METADATA_DEFINE(TrickVehicleElementProperties, "TrickVehicleElement::Properties")
{
    c.Parent<Physics::VehicleElement::Properties>().StructId(TrickVehicleElementProperties::kClassId);
}

ZUN_METADATA_DEFINE(TrickVehicleElement, "TrickVehicleElement")
{
    c.Parent<Physics::VehicleElement>().StructId(ZUN::Hash64("TrickVehicleElement"));
    c.Member("m_properties", &TrickVehicleElement::m_properties);
}

template struct Physics::VehicleElementPropertiesOf<TrickVehicleElementProperties, TrickVehicleElement>;

uint64_t TrickVehicleElement::GetClassId() const { return ZUN::Hash64("TrickVehicleElement"); }

void TrickVehicleElement::Init(Physics::Vehicle& vehicle, const Physics::VehicleElement::Properties& properties)
{
    VehicleElement::Init(vehicle, properties);
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) ApplyProperties(*own);
}

void TrickVehicleElement::ApplyProperties(const Properties& properties)
{
    m_properties.ID = properties.ID;
    m_properties.JumpConditions = properties.JumpConditions;
    if (const TrickContainer::JumpConditions* j = properties.JumpConditions) {
        m_fJumpMinPitchSin = std::sin(j->JumpMinPitchDeg * kDegreesToRadians);
        m_fFallMaxPitchSin = std::sin(j->FallMaxPitchDeg * kDegreesToRadians);
        m_fJumpMaxRollSin = std::sin(j->JumpMaxRollDeg * kDegreesToRadians);
        m_fFallMinRollSin = std::sin(j->FallMinRollDeg * kDegreesToRadians);
    }
}

void TrickVehicleElement::Attach(ZUN::CInputManager* input, TrickContainer* container)
{
    m_pInput = input;
    m_pContainer = container;
}

void TrickVehicleElement::Reset()
{
    m_pHandler = m_vehicle ? dynamic_cast<Physics::BikeInputHandler*>(m_vehicle->FindElement(ZUN::CObjectId("InputHandler")))
                           : nullptr;
    m_vTakeOffZ = {0.0f, 0.0f, 1.0f};
    m_vTakeOffX = {1.0f, 0.0f, 0.0f};
}

float TrickVehicleElement::AirTimeLeft() const
{
    if (!m_vehicle || m_vehicle->GetWheelCount() == 0) return -1.0f;
    // The lowest wheel lands first.
    const Physics::Wheel* lowest = nullptr;
    for (int i = 0; i < m_vehicle->GetWheelCount(); ++i) {
        const Physics::Wheel* wheel = m_vehicle->GetWheel(i);
        if (wheel && (!lowest || wheel->m_groundDistance < lowest->m_groundDistance)) lowest = wheel;
    }
    if (!lowest) return -1.0f;
    const Physics::World* world = m_vehicle->GetWorld();
    const float g = world ? world->GetGravity() : Physics::World::kGravity;
    const ZUN::GVector3 v = m_vehicle->m_oReference.m_vSpeed;
    const CollisionLib::TerrainFollower* follower = lowest->GetTerrainFollower();
    CollisionLib::TerrainFollower* probe = follower ? follower->Clone() : nullptr;
    // Without a terrain to look along, the ground under the wheel taken as flat.
    if (!probe) return ComputerTrickRider::AirTimeLeft(lowest->m_groundDistance, v.y, g);
    // The wheel's probe flown ahead along its fall until it meets the ground (a kicker's
    // landing side falls away under the bike, so the ground below it now lands it too soon).
    const ZUN::GVector3 from = lowest->m_vProbePosition;
    float t = 0.0f;
    for (; t < kLookAheadSeconds; t += kLookAheadStep) {
        const float s = t + kLookAheadStep;
        const ZUN::GVector3 at{from.x + v.x * s, from.y + v.y * s - 0.5f * g * s * s, from.z + v.z * s};
        if (probe->Update(at) || probe->GetHeightDifference() >= -kLandingGap) break;
    }
    MemDeleteObject(probe);
    return t;
}

void TrickVehicleElement::UpdateControls(float dt)
{
    if (m_pContainer && m_pContainer->m_bTrickSessionActive && m_bComputerRides) {
        if (m_computer.Deciding(dt)) m_computer.SetAirTimeLeft(AirTimeLeft());
        m_computer.Fly(*m_pContainer, dt);
    }
    // Handed back to a person mid-jump: the computer's hands leave the button.
    if (m_pContainer && !m_bComputerRides && m_computer.Pressing()) m_computer.Land(*m_pContainer);
    // The take-off starts the session before the container reads this step's buttons, so a
    // trick command pressed on the step the bike leaves the ground counts in the jump; the
    // landing ends it after they were read, so one pressed on the landing step still counts.
    const bool airborne = m_pHandler && m_pHandler->IsAirborne;
    if (airborne && !m_bWasAirborne) {
        const ZUN::GMatrix& r = m_vehicle->m_oReference.m_mRotation;
        m_vTakeOffZ = {r.m[2][0], r.m[2][1], r.m[2][2]};
        m_vTakeOffX = {r.m[0][0], r.m[0][1], r.m[0][2]};
        if (m_pContainer) m_pContainer->StartSession();
    }
    if (m_pContainer) {
        InputProcessContext context;
        context.m_pInputManager = m_pInput;
        context.m_fFrameTime = dt;
        m_pContainer->Update(&context);
    }
    if (!m_pHandler) return;
    if (!airborne && m_bWasAirborne && m_pContainer) {
        m_computer.Land(*m_pContainer);
        // Landing in the middle of a trick throws the rider off.
        if (m_pContainer->GetPerformingTrick())
            if (Physics::Rider* rider = m_pHandler->GetRider()) rider->SetFallen(true);
        m_pContainer->EndSession();
    }
    m_bWasAirborne = airborne;
}
