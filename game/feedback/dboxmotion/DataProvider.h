// Sends the motion seat what the local player's car does: its description once, then its
// telemetry after every physics step and each of its collisions; the race's pause, resume,
// finish and restart and the car's respawns stop, start and reset the seat. Made by the
// car's DBoxMotionComponent at each race start while the seat's kit is open.
#pragma once
#include <cstdint>

#include "game/components/MotionSeatRecords.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"

class CAbsRace;
namespace Physics {
class Vehicle;
}

namespace DBoxMotion {

class DataProvider : public Physics::VehicleCollisionsObserver,
                     public Physics::VehicleLifecycleObserver,
                     public Physics::VehicleRespawnObserver,
                     public RaceLifeCycleEventsObserver {
public:
    // A collision impulse of this size or more moves the seat fully.
    static constexpr float kFullImpulse = 52083.336f;
    // Roll and pitch past this sine are held at a right angle.
    static constexpr float kLevelLimit = 0.9999f;
    static constexpr float kRightAngle = 1.5707964f;

    // Resets and starts the seat.
    DataProvider();
    // Stops the seat and leaves every publisher.
    ~DataProvider() override;
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;

    // Follows the car (not owned): its collisions, steps and respawns, and, with a race, the
    // race's life cycle. The car's description goes out again at its next step.
    void Attach(Physics::Vehicle* vehicle, CAbsRace* race);

    // Event 1002 from the collision.
    void OnCollision(const Physics::CollisionReport& report) override;
    // The end of each physics step: event 1000 the first time, then event 1001.
    void OnStepped() override;
    // Stop, then start.
    void OnRespawn() override;

    void OnCountdownStarted() override {}
    void OnRaceBegin() override {}
    void OnRaceStep() override {}
    void OnRaceFrame() override {}
    // Stop, then reset.
    void OnRaceFinished() override;
    // Reset, then start.
    void OnRaceRestart() override;
    void OnRacePaused() override;
    void OnRaceResumed() override;

    // The records as the car's current state gives them.
    static void FillConfiguration(const Physics::Vehicle& vehicle, uint64_t vehicleKey, SeatConfiguration& record);
    static void FillTelemetry(const Physics::Vehicle& vehicle, VehicleTelemetry& record);
    static CollisionRecord MakeCollision(const Physics::CollisionReport& report);
    // asin of the sine, a right angle past kLevelLimit either way.
    static float LevelAngle(float sine);

    bool IsConfigSent() const { return ConfigSent != 0; }
    const VehicleTelemetry* GetTelemetry() const { return m_telemetryData; }
    Physics::Vehicle* GetVehicle() const { return m_pVehicle; }

    ZUN_METADATA_DECLARE(DataProvider);

private:
    Physics::Vehicle* m_pVehicle = nullptr;
    uint64_t m_uiVehicleKey = 0;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisionLink{this};
    SubscriberHelper<Physics::VehicleLifecycleObserver> m_lifecycleLink{this};
    SubscriberHelper<Physics::VehicleRespawnObserver> m_respawnLink{this};
    SubscriberHelper<RaceLifeCycleEventsObserver> m_raceLink{this};
    // A race car hears of its respawns from its physics component's own list.
    bool m_bComponentRespawns = false;
    uint8_t ConfigSent = 0;
    VehicleTelemetry* m_telemetryData = nullptr; // owned, refilled every step
};

} // namespace DBoxMotion
