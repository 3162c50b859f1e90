// The ranges of a vehicle's state records, in one table: replays and peers send each value
// exactly (a 32-bit float) or compact (a step count within its range). A range that bounds
// its value also holds the exact form: a received value outside it is no state the
// simulation reaches, and the record is refused whole. The frame's position and momenta
// are the world's own (CollisionLib's state encoding).
#pragma once
#include <cstddef>

#include "libs/collisionlib/StateEncoding.h"

namespace Physics::StateRanges {

using CollisionLib::QuantizedRange;
using CollisionLib::QuantizedVectorRange;

// The vehicle's own: the brakes' efficiency and the steering's damage.
inline constexpr QuantizedRange kVehicleBrakeEfficiencyRange{0.0f, 1.0f, 16, true};
inline constexpr QuantizedRange kVehicleSteerDamageRange{-1.0f, 1.0f, 16, true};
// The engine's speed, rad/s: it runs between idle and its over-rev (a stopped engine at 0),
// far below this.
inline constexpr QuantizedRange kRpsRange{0.0f, 16000.0f, 16, true};
// The clutch, the torque efficiency and the gearbox damage: shares from 0 to 1.
inline constexpr QuantizedRange kUnitRange{0.0f, 1.0f, 16, true};
// A wheel's turned angle (compactly within one turn either way; exactly it adds up as the
// wheel rolls, so only finiteness holds it), its spin (rad/s: 500 is 576 km/h on a 0.32 m
// wheel; the step keeps it within) and its steering angle.
inline constexpr QuantizedRange kAngleRange{-360.0f, 360.0f, 16};
inline constexpr QuantizedRange kRotSpeedRange{-500.0f, 500.0f, 16, true};
inline constexpr QuantizedRange kSteerRange{-360.0f, 360.0f, 16, true};
// The tyre's condition goes as 32-bit floats in both forms.
inline constexpr QuantizedRange kTyreConditionRange{0.0f, 0.0f, 32};
// A suspension's compression (m), its speed (m/s) and its efficiencies.
inline constexpr QuantizedRange kCompressionRange{0.0f, 20.0f, 16, true};
inline constexpr QuantizedRange kCompressionSpeedRange{-200.0f, 200.0f, 16, true};
inline constexpr QuantizedRange kEfficiencyRange{0.0f, 1.0f, 16, true};
// The turbine's speed and its efficiency.
inline constexpr QuantizedRange kTurbineRpmRange{0.0f, 150000.0f, 16};
inline constexpr QuantizedRange kTurboEfficiencyRange{0.0f, 1.0f, 16, true};
// The aids: the anti-lock brakes' and the traction control's slips and factors, the
// stability control's handbrake timer (s) and last drift angle (rad).
inline constexpr QuantizedRange kAbsValueRange{0.0f, 1.0f, 16};
inline constexpr QuantizedRange kTcsValueRange{0.0f, 1.0f, 16};
inline constexpr float kEscHalfPi = 1.5707964f;
inline constexpr QuantizedRange kEscTimerRange{0.0f, 10.0f, 16};
inline constexpr QuantizedRange kEscDriftAngleRange{-kEscHalfPi, kEscHalfPi, 16};
// The drawn steering wheel's rate and angle.
inline constexpr QuantizedRange kWheelRateRange{-100.0f, 100.0f, 24};
inline constexpr QuantizedRange kWheelAngleRange{-6.2831855f, 6.2831855f, 16};
// A rider's body speed, m/s.
inline constexpr QuantizedRange kSpeedComponentRange{-100.0f, 100.0f, 16};
inline constexpr QuantizedVectorRange kSpeedRange{kSpeedComponentRange, kSpeedComponentRange, kSpeedComponentRange};

// Every value of the table by the key its record carries, for the checks and the reference.
struct Entry {
    const char* key;
    QuantizedRange range;
};
inline constexpr Entry kTable[] = {
    {"Reference.Position.x", CollisionLib::kWorldPositionRange.x},
    {"Reference.Position.y", CollisionLib::kWorldPositionRange.y},
    {"Reference.Position.z", CollisionLib::kWorldPositionRange.z},
    {"Reference.Orientation", CollisionLib::kUnitComponentRange},
    {"Vehicle.fBrakeEfficiency", kVehicleBrakeEfficiencyRange},
    {"Vehicle.steerDamage", kVehicleSteerDamageRange},
    {"Engine.fRps", kRpsRange},
    {"Engine.clutch", kUnitRange},
    {"Engine.fTorqueEfficiency", kUnitRange},
    {"Engine.gearboxSynchronizerDamage", kUnitRange},
    {"Wheel.fAngle", kAngleRange},
    {"Wheel.fRotSpeed", kRotSpeedRange},
    {"Wheel.fSteer", kSteerRange},
    {"Suspension.m_compression", kCompressionRange},
    {"Suspension.m_compressionSpeed", kCompressionSpeedRange},
    {"Suspension.m_efficiency", kEfficiencyRange},
    {"Suspension.m_damperEfficiency", kEfficiencyRange},
    {"TurboCharger.m_turbineRPM", kTurbineRpmRange},
    {"TurboCharger.m_efficiency", kTurboEfficiencyRange},
    {"ABS.lastSlip", kAbsValueRange},
    {"ABS.brakeFactor", kAbsValueRange},
    {"TCS.m_previousMaxSlip", kTcsValueRange},
    {"TCS.m_throttleFactor", kTcsValueRange},
    {"ESC.m_handbrakeTimeLeft", kEscTimerRange},
    {"ESC.m_previousDriftAngle", kEscDriftAngleRange},
    {"GraphicSteeringWheel.rate", kWheelRateRange},
    {"GraphicSteeringWheel.angle", kWheelAngleRange},
    {"Rider.Speed", kSpeedComponentRange},
};
inline constexpr size_t kTableSize = sizeof(kTable) / sizeof(kTable[0]);

// The entry of a key; null for a key the table does not hold.
inline const Entry* Find(const char* key)
{
    for (const Entry& e : kTable) {
        const char* a = e.key;
        const char* b = key;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return &e;
    }
    return nullptr;
}

} // namespace Physics::StateRanges
