// Shapes a player's driver record before it reaches the vehicle: for the active profile
// (keyboard, pad or wheel) each axis gets its dead zones and response curve, and the
// steering goes through a speed-sensitive lock and a damped spring so that a digital
// steering input turns the wheels smoothly and less at speed.
#pragma once
#include <cstdint>

#include "game/input/InputFilterProperties.h"
#include "libs/collisionlib/DampedResponse.h"
#include "libs/genericlib/InputFilteringFunction.h"
#include "libs/genericlib/PowFunction.h"
#include "libs/physics/Vehicle.h"

class InputPeripheralFilter {
public:
    using Record = Physics::Vehicle::Input;
    static constexpr int kProfileCount = 3; // 0 keyboard, 1 pad, 2 wheel
    static constexpr int kAxisCount = InputFilter::kAxisCount;

    // One axis of the record as the filter sees it.
    struct AxisEntry {
        uint64_t m_hName = 0;
        float m_fMin = 0.0f; // not read by the filter
        float m_fMax = 1.0f; // not read by the filter
        float m_fLastOutput = 0.0f;
        ZUN::Function<float, float>* m_pFunction = nullptr; // null: the value passes through
    };

    InputPeripheralFilter();
    InputPeripheralFilter(const InputPeripheralFilter&) = delete;
    InputPeripheralFilter& operator=(const InputPeripheralFilter&) = delete;

    // Copies the record, filters its axes, then its steering when the steering filter is on,
    // a profile is active and a vehicle is attached.
    void Filter(Record& out, const Record& in, float stepTime);
    // Makes a profile (0-2) active: its axis curves and its spring tuning. Nothing when it
    // already is, or when the index is outside 0-2.
    void SetProfile(int profile);
    int GetProfile() const { return m_iProfile; }
    // Replaces a profile's axis curves (loaded into the functions when it is or becomes active).
    void SetAxisProperties(int profile, const InputFilter::Properties& properties);
    const InputFilter::Properties* GetAxisProperties(int profile) const;
    // The options' and the race's way to give a profile a response curve: unless it is the
    // profile's own, the slot is emptied and receives the curve's axes (five at most, a
    // larger count is cut to five) and their count; the active profile takes it at once.
    void SetAxisCurve(int profile, const InputFilter::Properties& curve);
    // Replaces a profile's steering tuning; the spring takes it at once when it is active.
    void SetSteerProperties(int profile, const InputFilter::SpecialSteerFilterProperties& properties);
    const InputFilter::SpecialSteerFilterProperties* GetSteerProperties(int profile) const;
    void SetVehicle(Physics::Vehicle* vehicle) { m_pVehicle = vehicle; }
    Physics::Vehicle* GetVehicle() const { return m_pVehicle; }
    void SetSteerFilterEnabled(bool enabled) { m_bSteerFilter = enabled; }

    // The steering spring's position and velocity (a replay or a peer carries them).
    void GetSpringState(float& position, float& velocity) const;
    void SetSpringState(float position, float velocity);
    float GetLastSteerLimit() const { return m_fLastSteerLimit; }
    float GetLastSteerInput() const { return m_fLastSteerInput; }
    const AxisEntry& GetAxisEntry(int axis) const { return m_axes[axis]; }

private:
    struct AxisSlot {
        AxisEntry* m_pEntry = nullptr;
        ZUN::PowFunction m_curves[kProfileCount];
        ZUN::InputFilteringFunction m_functions[kProfileCount];
    };

    void LoadProfile(int profile);
    void FilterAxes(Record& record);
    void FilterSteering(Record& record, float stepTime);
    float Evaluate(int axis, float x);

    InputFilter::Properties m_axisProperties[kProfileCount];
    InputFilter::SpecialSteerFilterProperties m_steerProperties[kProfileCount];
    int m_iProfile = -1;
    Physics::Vehicle* m_pVehicle = nullptr;
    DampedResponse m_oSpring;
    float m_fLastSteerLimit = 0.0f;
    float m_fLastSteerInput = 0.0f;
    bool m_bSteerFilter = true;
    AxisEntry m_axes[kAxisCount];
    AxisSlot m_slots[kAxisCount];
};
