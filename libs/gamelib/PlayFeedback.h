// What a vehicle's controller feels: the pad's rumble effects from collisions, fords, gear
// changes and the terrain, or, on a steering wheel, the forces (aligning spring, speed
// damper, terrain vibration, airborne and collision pulses). The vehicle's play component
// owns one with its rumble manager; the race updates it each frame through the vehicle
// manager and stops it while the race holds or pauses.
#pragma once
#include <cstdint>

#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"

namespace ZUN {
class CInputManager;
}
class CAbsRace;
class CRumbleManager;
class CXR_BaseVehicle;
class CXR_PhysicsComponent;

class PlayFeedback : public Physics::VehicleCollisionsObserver {
public:
    // Rumble cue bits of the collisions heard since the last update.
    static constexpr uint8_t kCueWall = 2;
    static constexpr uint8_t kCueVehicle = 4;
    // Impulses at most this strong rumble nothing.
    static constexpr float kImpulseThreshold = 5.0f;
    // A wheel device's input profile: forces instead of rumble.
    static constexpr int kWheelProfile = 2;

    explicit PlayFeedback(CRumbleManager& rumble) : m_rumble(rumble) {}

    // Listens to the vehicle's collisions and gives its wheels the aligning torque
    // coefficients of the force-feedback tuning; null leaves.
    void Attach(CXR_PhysicsComponent* physics);
    void OnCollision(const Physics::CollisionReport& report) override;

    // The frame's rumble (or forces, on a wheel) for the vehicle's controller row; while
    // the race holds its vehicles the motors are stopped instead.
    void UpdateRumble(ZUN::CInputManager* input, int row, float dt, CXR_BaseVehicle* vehicle, CAbsRace* race);
    // Motors to zero (or every force off when asked to stop all), the current effect and
    // the pending impulse dropped.
    void StopRumble(ZUN::CInputManager* input, int row, float dt);
    // A wheel's forces for one frame.
    void ForceFeedbackStep(ZUN::CInputManager* input, int pad, float dt, CXR_PhysicsComponent* physics);
    // Every force off when they are on.
    void StopForces(ZUN::CInputManager* input, int pad);

    // The pulse of a velocity change (m/s) between the bounds 2 and 10, in [0, 1].
    static float Pulse(float deltaV);
    // The wall and vehicle rumble intensities of an impulse.
    static float WallIntensity(float impulse);
    static float VehicleIntensity(float impulse);

    void SetRumbleOn(bool on) { m_bRumbleOn = on; }
    void SetStopAll(bool stopAll) { m_bStopAll = stopAll; }
    uint8_t GetCues() const { return m_ucCues; }
    float GetImpulse() const { return m_fImpulse; }
    float GetDeltaSpeed() const { return m_fRumbleDeltaSpeed; }
    float GetFrontalPulse() const { return m_fFrontal; }
    float GetSidePulse() const { return m_fSide; }
    float GetCollisionTimer() const { return m_collisionFeedbackTimer; }
    const ZUN::CObjectId& GetCurrentEffect() const { return m_currentEffect; }
    float GetTerrainVibration() const { return m_fTerrainVibration; }
    bool AreForcesActive() const { return m_bForcesActive; }

private:
    void Rumble(ZUN::CInputManager* input, int row, float dt, CXR_PhysicsComponent* physics);

    CRumbleManager& m_rumble;
    CXR_PhysicsComponent* m_pPhysics = nullptr;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisionLink{this};
    ZUN::CObjectId m_currentEffect{""};
    uint8_t m_ucCues = 0;
    float m_fImpulse = 0.0f;
    float m_fRumbleDeltaSpeed = 0.0f;
    bool m_bGearArmed = true;
    float m_fGearCountdown = 0.0f;
    bool m_bGearCountdownSet = false;
    float m_fTerrainVibration = 0.0f;
    bool m_bRumbleOn = true;
    bool m_bStopAll = false;
    // Force feedback.
    float m_fFrontal = 0.0f;
    float m_fSide = 0.0f;
    float m_collisionFeedbackTimer = 0.0f;
    float m_fForceFeedbackTerrainVibrationStrenght = 0.0f;
    bool m_bForcesActive = false;
    const float m_zeroMotors[2] = {0.0f, 0.0f};
};
