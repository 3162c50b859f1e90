// The input record of one car's sounds (see VehicleSoundInput.h): owned by the car's sound
// component, filled by the race's provider through IVehicleSoundInput.
#pragma once
#include "game/audio/VehicleSoundInput.h"
#include "libs/genericlib/GrowableArray.h"

// The car's sound state as last written: the race side pushes values through the setters and the
// sound members read them back through the getters. Most getters return pointers into this object,
// so a reader sees later writes without asking again, and must drop the pointers when the record
// is destroyed. Nothing here locks.
class SoundInput final : public IVehicleSoundInput {
public:
    // A zero or negative count is stored as 0, after which GetWheel answers null for any index and
    // SetWheel ignores its data.
    explicit SoundInput(int wheelCount);
    ~SoundInput() override = default;
    SoundInput(const SoundInput&) = delete;
    SoundInput& operator=(const SoundInput&) = delete;

    const VehicleSound::Transform* GetTransform() const override { return &m_transform; }
    void SetTransform(const VehicleSound::Transform& transform) override { m_transform = transform; }
    const VehicleSound::VehicleFlags* GetVehicleFlags() const override { return &m_flags; }
    void SetVehicleFlags(const VehicleSound::VehicleFlags& flags) override { m_flags = flags; }
    void SetEngineState(const VehicleSound::EngineState& state) override { m_engine = state; }
    const VehicleSound::EngineState* GetEngineState() const override { return &m_engine; }
    void SetEngineLimits(const VehicleSound::EngineLimits& limits) override { m_limits = limits; }
    const VehicleSound::EngineLimits* GetEngineLimits() const override { return &m_limits; }
    void SetTurbo(const VehicleSound::Turbo& turbo) override { m_turbo = turbo; }
    const VehicleSound::Turbo* GetTurbo() const override { return &m_turbo; }
    bool GetWetFlag() const override { return m_wet; }
    void SetWetFlag(bool wet) override { m_wet = wet; }
    // Indices are the caller's to keep below the wheel count (0 for collisions, 0 and 1 for
    // damage events); outside them the getters answer null and the setters do nothing.
    const VehicleSound::Wheel* GetWheel(int i) const override;
    void SetWheel(int i, const VehicleSound::Wheel& wheel) override;
    const VehicleSound::Collision* GetCollision(int i) const override { return i == 0 ? &m_collision : nullptr; }
    int GetCollisionCount() const override { return m_collisionCount; }
    void SetCollision(int i, const VehicleSound::Collision& collision) override;
    // Stored as given and not checked against the single collision held here. With a count of 3,
    // index 0 still answers the collision and indices 1 and 2 answer null, so a reader that loops
    // up to the count has to test the pointer.
    void SetCollisionCount(int count) override { m_collisionCount = count; }
    void SetDamageEvent(const VehicleSound::DamageEvent& event, int i) override;
    const VehicleSound::DamageEvent* GetDamageEvent(int i) const override;
    int GetCameraMode() const override { return m_cameraMode; }
    void SetCameraMode(int mode) override { m_cameraMode = mode; }
    const VehicleSound::RaceState* GetRaceState() const override { return &m_raceState; }
    void SetRaceState(const VehicleSound::RaceState& state) override { m_raceState = state; }
    // Points at the whole array, kEventFlagCount entries long, indexed by flag and not by event
    // kind.
    const bool* GetEventFlags() const override { return m_eventFlags; }
    // Kinds 0 to 4 write their own flag, 5 to 7 the flag after theirs; flag 5 is never
    // written; other kinds do nothing.
    void SetEventFlag(int kind, bool value) override;
    const float* GetDamageLevel() const override { return &m_damageLevel; }
    void SetDamageLevel(float level) override { m_damageLevel = level; }
    int GetWiperState() const override { return m_wiperState; }
    void SetWiperState(int state) override { m_wiperState = state; }
    float GetWindValue() const override { return m_wind; }
    void SetWindValue(float value) override { m_wind = value; }

    int GetWheelCount() const { return m_wheelCount; }

private:
    VehicleSound::Transform m_transform;
    VehicleSound::VehicleFlags m_flags;
    VehicleSound::EngineState m_engine;
    VehicleSound::EngineLimits m_limits;
    VehicleSound::Turbo m_turbo;
    bool m_wet = false;
    // Fixed at construction and equal to the size of m_wheels; the bounds checks in GetWheel and
    // SetWheel rely on the two agreeing.
    int m_wheelCount = 0;
    ZUN::CGrowableArray<VehicleSound::Wheel> m_wheels;
    int m_collisionCount = 0;
    VehicleSound::Collision m_collision;
    VehicleSound::DamageEvent m_damageEvents[2];
    float m_wind = 0.0f;
    // Holds -1 until SetCameraMode is first called.
    int m_cameraMode = -1;
    VehicleSound::RaceState m_raceState;
    float m_damageLevel = 0.0f;
    // Flags start raised, so an event that is never reported reads as true. The list names nine
    // values; if kEventFlagCount grows, the added flags start false unless the list grows too.
    bool m_eventFlags[VehicleSound::kEventFlagCount] = {true, true, true, true, true, true, true, true, true};
    int m_wiperState = 0;
};
