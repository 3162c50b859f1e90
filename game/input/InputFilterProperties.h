// How a player's axes are shaped before they reach a vehicle, per filter profile (keyboard,
// pad, wheel): dead zones and response curve of each axis, and the steering filter's tuning.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace InputFilter {

// The axes of the driver record in filter order.
enum Axis : int32_t { kThrottle = 0, kMainBrake, kSecondaryBrake, kSteering, kDriver, kAxisCount };

struct AxisFilterProperties {
    float LowDeadZone = 0.0f;  // inputs below read as nothing
    float HighDeadZone = 1.0f; // inputs from here on read as full
    float Linearity = 1.0f;    // exponent of the curve between the two
    ZUN_METADATA_DECLARE(AxisFilterProperties);
};

struct Properties {
    AxisFilterProperties AxesProperties[kAxisCount];
    int32_t AxesCount = kAxisCount;
    ZUN_METADATA_DECLARE(Properties);
};

// The speed-sensitive steering: the spring's constants, how the lock narrows with speed,
// brakes and opens again when the car drifts. All zero until a profile is given its tuning.
struct SpecialSteerFilterProperties {
    float SteerK = 0.0f;
    float SteerDamp = 0.0f;
    float SteerLinearity = 0.0f;
    float SteerSpeedResponseFactor = 0.0f;
    float SteerSpeedMultiplier = 0.0f;
    float SteerMultiplier = 0.0f;
    float ExtraSteerAngle = 0.0f;
    float OverSteerMultiplier = 0.0f;
    float RealigningOverSteerMultiplier = 0.0f;
    float SteerBrakeMultiplier = 0.0f;
    float CountersteerSpeedMultiplier = 0.0f;
    ZUN_METADATA_DECLARE(SpecialSteerFilterProperties);
};

} // namespace InputFilter
