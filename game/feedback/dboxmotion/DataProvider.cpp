/*
 * Translates one vehicle's physics state into the motion seat's records and posts them to
 * MotionKit. Attach subscribes to the vehicle and the race; from then on their callbacks drive
 * everything, with OnStepped posting the configuration once and the telemetry each time, and
 * OnCollision posting hits as they come. The static Fill and Make functions only convert, so they
 * can be used without a provider. The seat itself is shared through MotionKit's static calls, so
 * the constructor, destructor and race callbacks all act on the same one.
 */
#include "game/feedback/dboxmotion/DataProvider.h"

#include <algorithm>
#include <cmath>

#include "game/components/MotionKitSession.h"
#include "game/feedback/SoundInputProvider.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"
#include "platform/motionkit/MotionKit.h"

namespace DBoxMotion {

ZUN_METADATA_DEFINE(DataProvider, "DBoxMotion::DataProvider")
{
    c.NoInstancer();
    c.Member("m_telemetryData", &DataProvider::m_telemetryData);
}

namespace {

// A world vector on the car's axes (rows of its orientation): left, up, forward.
GXyzFloat32 OnBodyAxes(const ZUN::GMatrix& rotation, const ZUN::GVector3& v)
{
    // Row 0 of the rotation points right, so its component is negated to point left. With an
    // identity rotation (1, 2, 3) becomes (-1, 2, 3).
    GXyzFloat32 out;
    out.X = -(rotation(0, 0) * v.x + rotation(0, 1) * v.y + rotation(0, 2) * v.z);
    out.Y = rotation(1, 0) * v.x + rotation(1, 1) * v.y + rotation(1, 2) * v.z;
    out.Z = rotation(2, 0) * v.x + rotation(2, 1) * v.y + rotation(2, 2) * v.z;
    return out;
}

// The seat's wheel order: wheels 0 and 1 are the left side's front and back, 2 and 3 the
// right side's.
float* SeatWheel(GQuadFloat32& quad, int wheel)
{
    // Callers dereference the result, so they must keep the wheel index below 4.
    switch (wheel) {
    case 0: return &quad.FrontLeft;
    case 1: return &quad.BackLeft;
    case 2: return &quad.FrontRight;
    case 3: return &quad.BackRight;
    default: return nullptr;
    }
}

// The participant's vehicle id when the car is a race car; else the physics model's.
uint64_t VehicleKeyOf(const Physics::Vehicle& vehicle)
{
    // The cast yields null for a vehicle that is not a race car, and a race car without a
    // configuration also falls through to the physics id.
    if (const auto* component = dynamic_cast<const CXR_PhysicsComponent*>(&vehicle))
        if (const CVehicleCfg* cfg = component->GetConfig()) return cfg->Vehicle.Get64();
    return vehicle.GetId().Get64();
}

} // namespace

DataProvider::DataProvider() : m_telemetryData(MemNew<VehicleTelemetry>())
{
    MotionKit::Reset();
    MotionKit::Start();
}

DataProvider::~DataProvider()
{
    MotionKit::Stop();
    MemDeleteObject(m_telemetryData);
    m_telemetryData = nullptr;
    // The car's own respawn list is left only while the car still exists (its step
    // publisher lets go of every link when it goes).
    if (m_bComponentRespawns && m_lifecycleLink.GetPublisher())
        static_cast<CXR_PhysicsComponent*>(m_pVehicle)->RemoveRespawnObserver(this);
    m_collisionLink.Detach();
    m_lifecycleLink.Detach();
    m_respawnLink.Detach();
    m_raceLink.Detach();
}

void DataProvider::Attach(Physics::Vehicle* vehicle, CAbsRace* race)
{
    // This runs while m_pVehicle still names the previous car. The publisher check comes first
    // because a destroyed car must not be dereferenced, and the static_cast holds because the flag
    // is set only after a successful dynamic_cast.
    if (m_bComponentRespawns && m_lifecycleLink.GetPublisher())
        static_cast<CXR_PhysicsComponent*>(m_pVehicle)->RemoveRespawnObserver(this);
    m_bComponentRespawns = false;
    m_collisionLink.Detach();
    m_lifecycleLink.Detach();
    m_respawnLink.Detach();
    m_raceLink.Detach();
    m_pVehicle = vehicle;
    // Clearing this makes the next OnStepped describe the new car before its telemetry.
    ConfigSent = 0;
    if (vehicle) {
        m_uiVehicleKey = VehicleKeyOf(*vehicle);
        vehicle->SubscribeCollisions(m_collisionLink);
        vehicle->SubscribeLifecycle(m_lifecycleLink);
        // A race car announces its respawns through its physics component's list.
        if (auto* component = dynamic_cast<CXR_PhysicsComponent*>(vehicle)) {
            // Only one of the two respawn routes is taken, so a respawn is not subscribed to
            // twice.
            component->AddRespawnObserver(this);
            m_bComponentRespawns = true;
        } else {
            vehicle->SubscribeRespawn(m_respawnLink);
        }
    }
    if (race) m_raceLink.SetPublisher(race->GetLifeCycleEventsPublisher());
}

float DataProvider::LevelAngle(float sine)
{
    // Rounding in the rotation can push a sine slightly past 1, where asin gives not-a-number; the
    // limits catch that.
    if (sine < -kLevelLimit) return -kRightAngle;
    if (sine > kLevelLimit) return kRightAngle;
    return std::asin(sine);
}

void DataProvider::FillConfiguration(const Physics::Vehicle& vehicle, uint64_t vehicleKey, SeatConfiguration& record)
{
    record = SeatConfiguration();
    record.vehicleKey = vehicleKey;
    const VehicleSound::EngineLimits engine = SoundInputProvider::EngineLimitsOf(vehicle.GetEngine());
    record.engineConstant0 = engine.maxRpm;
    record.engineConstant1 = engine.idleRpm;
    record.engineConstant2 = engine.maxTorque;
    // Only a four-wheeled car has right-hand wheels.
    const int wheels = vehicle.GetWheelCount() == 4 ? 4 : std::min(vehicle.GetWheelCount(), 2);
    // Any count other than 4 is cut to at most 2, so a bike fills FrontLeft and BackLeft and
    // leaves the right side as the fresh record has it.
    for (int i = 0; i < wheels; ++i)
        if (const Physics::Wheel* wheel = vehicle.GetWheel(i)) *SeatWheel(record.wheelConstant, i) = wheel->m_fWheelRadius;
}

void DataProvider::FillTelemetry(const Physics::Vehicle& vehicle, VehicleTelemetry& record)
{
    const CIReference& body = vehicle.m_oReference;
    const ZUN::GMatrix& rotation = body.m_mRotation;
    const Physics::World* world = vehicle.GetWorld();
    record.stepMilliseconds = world ? world->GetFixedStep() * 1000.0f : 0.0f;
    record.linearVelocity = OnBodyAxes(rotation, body.m_vSpeed);
    record.linearAcceleration = OnBodyAxes(rotation, body.m_linearAcceleration);
    record.roll = LevelAngle(-rotation(0, 1));
    record.pitch = LevelAngle(rotation(2, 1));
    const float mass = vehicle.GetMass();
    // Without a positive mass the division is skipped and zero is sent.
    record.angularVelocity = OnBodyAxes(rotation, mass > 0.0f ? body.m_vAMomentum * (1.0f / mass) : ZUN::GVector3::ZERO);
    record.angularAcceleration = OnBodyAxes(rotation, body.m_angularAcceleration);
    const Physics::Engine& engine = vehicle.GetEngine();
    // The factor is 60 / (2 * pi), radians per second to revolutions per minute: 300 becomes about
    // 2864.8.
    record.engineRpm = engine.GetSpeed() * 9.549296f;
    record.engineTorque = engine.GetTorque();
    record.gear = engine.GetGear();
    const float ratio = engine.GetGearRatio();
    // A ratio of 0 would divide by zero; a negative ratio gives a negative speed.
    record.transmissionRpm = ratio != 0.0f ? record.engineRpm / ratio : 0.0f;
    // The provider reuses one record for every step, so the wheel values are cleared first; a
    // missing wheel or suspension then reads 0 rather than an old value.
    record.tireSlipRatio = record.tireSlipAngle = record.contactGroundRelativeVelocity = record.suspensionTravel =
        GQuadFloat32();
    for (int i = 0; i < std::min(vehicle.GetWheelCount(), 4); ++i) {
        Physics::Wheel* wheel = vehicle.GetWheel(i);
        if (!wheel) continue;
        // A slip ratio is sent at most 1; a negative one as it is.
        *SeatWheel(record.tireSlipRatio, i) = std::min(wheel->m_fSlipRatio, 1.0f);
        *SeatWheel(record.tireSlipAngle, i) = wheel->m_fSlipAngle;
        const Physics::ContactPatch& contact = wheel->GetContactPatch();
        *SeatWheel(record.contactGroundRelativeVelocity, i) =
            std::hypot(contact.GetLongitudinalRelativeSpeed(), contact.GetSideRelativeSpeed());
        if (const Physics::Suspension* suspension = vehicle.GetSuspension(i))
            *SeatWheel(record.suspensionTravel, i) = suspension->GetCompression() - suspension->GetRestCompression();
    }
}

CollisionRecord DataProvider::MakeCollision(const Physics::CollisionReport& report)
{
    CollisionRecord record;
    // Not-a-number impulses move the seat not at all.
    const float intensity = report.impulse / kFullImpulse;
    // Half of kFullImpulse gives 0.5 and anything above it is held at 1. Negative impulses fail
    // the comparison and give 0.
    record.intensity = intensity > 0.0f ? std::min(intensity, 1.0f) : 0.0f;
    // Mirrored for the same left-pointing X as in OnBodyAxes.
    record.point[0] = -report.localPoint.x;
    record.point[1] = report.localPoint.y;
    record.point[2] = report.localPoint.z;
    return record;
}

void DataProvider::OnCollision(const Physics::CollisionReport& report)
{
    const CollisionRecord record = MakeCollision(report);
    MotionKit::PostEvent(MotionKitSession::kEventCollision, &record, sizeof(record));
}

void DataProvider::OnStepped()
{
    if (!m_pVehicle || !m_telemetryData) return;
    if (!ConfigSent) {
        SeatConfiguration configuration;
        FillConfiguration(*m_pVehicle, m_uiVehicleKey, configuration);
        MotionKit::PostEvent(MotionKitSession::kEventConfiguration, &configuration, sizeof(configuration));
        ConfigSent = 1;
    }
    FillTelemetry(*m_pVehicle, *m_telemetryData);
    // The size is taken from the record, not from the pointer to it.
    MotionKit::PostEvent(MotionKitSession::kEventTelemetry, m_telemetryData, sizeof(*m_telemetryData));
}

void DataProvider::OnRespawn()
{
    // The stop has to come first, or the seat would be left stopped after the respawn.
    MotionKit::Stop();
    MotionKit::Start();
}

void DataProvider::OnRaceFinished()
{
    MotionKit::Stop();
    MotionKit::Reset();
}

void DataProvider::OnRaceRestart()
{
    MotionKit::Reset();
    MotionKit::Start();
}

void DataProvider::OnRacePaused() { MotionKit::Stop(); }

void DataProvider::OnRaceResumed() { MotionKit::Start(); }

} // namespace DBoxMotion
