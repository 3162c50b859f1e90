// What the race tells one car's sounds every frame: plain values only (speed, engine,
// wheels, the camera view) and one-shot events handed over through acknowledgement flags.
// The race writes it during its update, the car's sound component reads it in the sound
// manager's update of the same frame.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace VehicleSound {

struct Transform {
    float speed = 0.0f; // km/h
    float velocity[3] = {0, 0, 0};
    float position[3] = {0, 0, 0};
    float forward[3] = {0, 0, -1};
    float up[3] = {0, 1, 0};
    float side[3] = {0, 0, 0};
};

// The first five status bits of the simulated vehicle; the culling reads the third and
// fourth, the crowd the fifth.
struct VehicleFlags {
    bool flags[5] = {false, false, false, false, false};
};

struct EngineState {
    float rpm = 0.0f;
    float torque = 0.0f; // never below 0: an engine braking sends 0
    float load = 0.0f;
    int32_t gear = 0;      // -1 reverse, 0 neutral, 1 and up forward
    int32_t gearEvent = 0; // 0 none, 1 a blocked shift, 2 a misaligned shift
    bool exhaustPop = false;
    float antilag = 0.0f;
    float pistonLevel = 0.0f;
};

struct EngineLimits {
    float maxRpm = 0.0f;
    float idleRpm = 0.0f;
    float maxTorque = 0.0f;
    float minTorque = 0.0f; // the engine brake's torque, negative
};

struct Turbo {
    float turboRatio = 0.0f;
    float blowOffLevel = 0.0f;
    bool blowOff = false;
};

// The surface material under a wheel (or hit by the car) as the catalogue gives it.
struct MaterialRef {
    ZUN::CObjectId id;
    int32_t groupIndex = 64; // 64: no group
    uint64_t mask = 0;
};

struct Wheel {
    MaterialRef material;
    float rollValue = 0.0f;
    float position[3] = {0, 0, 0};
    float bumpValue = 0.0f;   // above 0.25 the rolling sounds fall silent
    float wheelWeight = 0.0f; // wetness in [0, 1]
    bool splash = false;
};

struct Collision {
    float position[3] = {0, 0, 0};
    float impactVelocity[3] = {0, 0, 0};
    float intensity = 0.0f;
    MaterialRef material;
    bool scratch = false; // the collision sounds' mark
    bool pending = false;
    float normal[3] = {0, 0, 0};
};

struct DamageEvent {
    int32_t kind = 0;
    bool pending = false;
};

struct RaceState {
    int32_t raceCounter = 0;
    float trackDistance = 0.0f;
    float trackLength = 0.0f;
    float raceValue = 0.0f;
    bool raceEvent = false;
    int32_t crowdMode = 0;
    bool spotEnabled = false;
    bool forced = false;
};

// Event kinds of the acknowledgement flags.
enum EEventKind : int {
    kEventCollision = 0,
    kEventDamage0 = 1,
    kEventDamage1 = 2,
    kEventWiper = 3,
    kEventExhaustPop = 4,
    kEventBlowOff = 5,
    kEventGearBlocked = 6,
    kEventDamageLevel = 7,
};

inline constexpr int kEventFlagCount = 9;

} // namespace VehicleSound

class IVehicleSoundInput {
public:
    virtual ~IVehicleSoundInput() = default;
    virtual const VehicleSound::Transform* GetTransform() const = 0;
    virtual void SetTransform(const VehicleSound::Transform& transform) = 0;
    virtual const VehicleSound::VehicleFlags* GetVehicleFlags() const = 0;
    virtual void SetVehicleFlags(const VehicleSound::VehicleFlags& flags) = 0;
    virtual void SetEngineState(const VehicleSound::EngineState& state) = 0;
    virtual const VehicleSound::EngineState* GetEngineState() const = 0;
    virtual void SetEngineLimits(const VehicleSound::EngineLimits& limits) = 0;
    virtual const VehicleSound::EngineLimits* GetEngineLimits() const = 0;
    virtual void SetTurbo(const VehicleSound::Turbo& turbo) = 0;
    virtual const VehicleSound::Turbo* GetTurbo() const = 0;
    virtual bool GetWetFlag() const = 0;
    virtual void SetWetFlag(bool wet) = 0;
    virtual const VehicleSound::Wheel* GetWheel(int i) const = 0;
    virtual void SetWheel(int i, const VehicleSound::Wheel& wheel) = 0;
    virtual const VehicleSound::Collision* GetCollision(int i) const = 0;
    virtual int GetCollisionCount() const = 0;
    virtual void SetCollision(int i, const VehicleSound::Collision& collision) = 0;
    virtual void SetCollisionCount(int count) = 0;
    virtual void SetDamageEvent(const VehicleSound::DamageEvent& event, int i) = 0;
    virtual const VehicleSound::DamageEvent* GetDamageEvent(int i) const = 0;
    virtual int GetCameraMode() const = 0;
    virtual void SetCameraMode(int mode) = 0;
    virtual const VehicleSound::RaceState* GetRaceState() const = 0;
    virtual void SetRaceState(const VehicleSound::RaceState& state) = 0;
    virtual const bool* GetEventFlags() const = 0;
    virtual void SetEventFlag(int kind, bool value) = 0;
    virtual const float* GetDamageLevel() const = 0;
    virtual void SetDamageLevel(float level) = 0;
    virtual int GetWiperState() const = 0;
    virtual void SetWiperState(int state) = 0;
    virtual float GetWindValue() const = 0;
    virtual void SetWindValue(float value) = 0;
};
