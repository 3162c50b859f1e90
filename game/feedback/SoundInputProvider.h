// What one race car tells its sounds every frame: its motion, engine (with gear grind,
// backfires and the broken-engine factor), turbo and blow-off, wheels and splashes, its
// strongest collision, the race state, the camera's listener kind and the loose panels'
// swing; and the co-driver's comments, whose provider it owns. The race makes one per car
// (held in the car's slot 8), attaches it at each start, restart and respawn and updates it
// each frame.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/audio/VehicleSoundInput.h"
#include "libs/gamelib/ISoundInputProvider.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/gamelib/BackfireObserver.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"

class CXR_BaseVehicle;
class CXR_PhysicsComponent;
class CXR_SoundComponent;
class CodriverVoiceInputProvider;
class DamageComponent;
class DamageObserver;
class IWheelsSoundFillInput;
class SoundInputCollisionObserver;
namespace Physics {
class DetachablePart;
class Engine;
}

class SoundInputProvider : public ISoundInputProvider,
                           public Physics::VehicleCollisionsObserver,
                           public Physics::GearboxEventsObserver,
                           public Physics::VehicleLifecycleObserver {
public:
    // The vehicle kind of a bike; any other is a car.
    static constexpr int kKindBike = 2;
    // Above this speed (m/s) a falling throttle blows the turbo off.
    static constexpr float kBlowOffSpeed = 15.0f;
    // At most this speed (m/s) the car counts as standing (the co-driver's remark).
    static constexpr float kGearGrindLevel = 0.5f;
    static constexpr float kGearGrindDraw = 0.7f;
    static constexpr float kBrokenEngineLevel = 0.9f;

    // Takes the car's physics, damage (slot 10), AI (slot 3) and sound (slot 9) components;
    // makes the wheels filler for the kind, the collision-sound observer when the car has a
    // damage component and its sound has collision sounds, and the co-driver's voice provider
    // when the sound manager has the voice on.
    SoundInputProvider(CXR_BaseVehicle* vehicle, int vehicleKind);
    ~SoundInputProvider() override;
    SoundInputProvider(const SoundInputProvider&) = delete;
    SoundInputProvider& operator=(const SoundInputProvider&) = delete;

    void Update(float dt) override;
    void Attach() override;
    // The engine's constants the sounds are told once: top and idle rpm, maximum torque and
    // the engine brake's torque (the motion seat's description carries the first three).
    static VehicleSound::EngineLimits EngineLimitsOf(const Physics::Engine& engine);
    CodriverVoiceInputProvider* GetCodriverProvider() const { return m_pCodriver; }

    // The strongest collision of the frame is kept (the later of two equal ones) and handed
    // to the co-driver's crash remark.
    void OnCollision(const Physics::CollisionReport& report) override;
    // A refused gear change: the next frame grinds.
    void OnGearboxEvent() override { m_bGearChanged = true; }
    // After each physics step: the fastest swing of the car's loose panels.
    void OnStepped() override;
    // Adds the largest of the values (0 for none) to the pending panel value.
    void AddLargestValue(const float* values, size_t count);

    // The race camera's type this frame (-1 for none); its listener kind goes to the input.
    void SetCameraType(int type) { m_iCameraType = type; }
    void SetGrindSeed(uint32_t seed) { m_uiGrindSeed = seed; }

    int GetVehicleKind() const { return m_iVehicleKind; }
    IWheelsSoundFillInput* GetWheelsFiller() const { return m_pWheels; }
    SoundInputCollisionObserver* GetCollisionObserver() const { return m_pCollisionObserver; }
    bool IsCollisionObserverSubscribed() const { return m_bCollisionObserverSubscribed; }
    size_t GetPartCount() const { return m_parts.Count(); }
    float GetPendingValue() const { return m_fPendingValue; }
    float GetTurboMaximum() const { return m_fTurboMaximum; }

private:
    // The car's sound data read against its mechanics, each disagreement told to the report.
    void ReportSoundDataAgainstCar() const;
    void SendCollision();
    void SendMotion();
    void SendEngine();
    void SendTurbo();
    void SendRaceState();
    // The reverb of the stage zone the car is in, for a car handed the track's zones.
    void SendReverb();
    void SendPendingValue();
    float GearGrind();

    CXR_BaseVehicle* m_pVehicle;
    CXR_PhysicsComponent* m_pPhysics = nullptr;
    DamageComponent* m_pDamage = nullptr;
    void* m_pAI = nullptr;
    CXR_SoundComponent* m_pSound = nullptr;
    IVehicleSoundInput* m_pInput = nullptr;
    const void* m_pCockpit = nullptr;
    int m_iVehicleKind;
    IWheelsSoundFillInput* m_pWheels = nullptr;
    CodriverVoiceInputProvider* m_pCodriver = nullptr;
    SoundInputCollisionObserver* m_pCollisionObserver = nullptr;
    bool m_bCollisionObserverSubscribed = false;

    VehicleSound::Collision m_collision;
    bool m_bCollision = false;
    float m_fCollisionImpulse = 0.0f;
    bool m_bGearChanged = false;
    ZUN::CGrowableArray<Physics::DetachablePart*> m_parts;
    float m_fPendingValue = 0.0f;
    float m_fTurboMaximum = 0.0f;
    float m_fLastEngineValue = 0.0f;
    float m_fEngineValueChange = 0.0f;
    uint32_t m_uiGrindSeed = 0x2545F491u;
    int m_iCameraType = -1;

    BackfireObserver m_backfire;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisionLink{this};
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_grassLink{this};
    SubscriberHelper<Physics::GearboxEventsObserver> m_gearboxLink{this};
    SubscriberHelper<Physics::VehicleLifecycleObserver> m_lifecycleLink{this};
    SubscriberHelper<DamageObserver> m_damageLink{nullptr};
};
