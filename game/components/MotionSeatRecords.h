// The records the motion seat receives, laid out byte for byte as its kit reads them
// (little-endian): the car's description once (event 1000, 40 bytes), its telemetry every
// physics step (event 1001, 140 bytes) and each collision (event 1002, 16 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace DBoxMotion {

// A vector on the car's axes: x to the left (the right axis negated), y up, z forward.
struct GXyzFloat32 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    ZUN_METADATA_DECLARE(GXyzFloat32);
};

// One value per wheel in the seat's order.
struct GQuadFloat32 {
    float FrontLeft = 0.0f;
    float FrontRight = 0.0f;
    float BackLeft = 0.0f;
    float BackRight = 0.0f;
    ZUN_METADATA_DECLARE(GQuadFloat32);
};

// Event 1001: the car at the end of one physics step.
struct VehicleTelemetry {
    float stepMilliseconds = 0.0f; // the world's step length in ms
    GXyzFloat32 linearVelocity;
    GXyzFloat32 linearAcceleration;
    float roll = 0.0f;  // radians
    float pitch = 0.0f; // radians
    GXyzFloat32 angularVelocity; // angular momentum per unit mass
    GXyzFloat32 angularAcceleration;
    float engineRpm = 0.0f;
    float engineTorque = 0.0f;
    int32_t gear = 0; // the engine's raw gear minus 1: -1 reverse, 0 neutral, 1 first
    float transmissionRpm = 0.0f;
    GQuadFloat32 tireSlipRatio;
    GQuadFloat32 tireSlipAngle;
    GQuadFloat32 contactGroundRelativeVelocity;
    GQuadFloat32 suspensionTravel;
    ZUN_METADATA_DECLARE(VehicleTelemetry);
};

// Event 1000: which car it is and its engine's and wheels' constants.
struct SeatConfiguration {
    uint64_t vehicleKey = 0; // the participant's vehicle id, low word first
    float engineConstant0 = 0.0f;
    float engineConstant1 = 0.0f;
    int32_t four = 4;
    float engineConstant2 = 0.0f;
    GQuadFloat32 wheelConstant;
};

// Event 1002: how hard and where on the car.
struct CollisionRecord {
    float intensity = 0.0f; // 0 to 1
    float point[3] = {};    // on the car's axes, x negated
};

static_assert(sizeof(GXyzFloat32) == 12 && sizeof(GQuadFloat32) == 16);
static_assert(sizeof(VehicleTelemetry) == 140 && offsetof(VehicleTelemetry, linearVelocity) == 4 &&
              offsetof(VehicleTelemetry, roll) == 28 && offsetof(VehicleTelemetry, angularVelocity) == 36 &&
              offsetof(VehicleTelemetry, engineRpm) == 60 && offsetof(VehicleTelemetry, gear) == 68 &&
              offsetof(VehicleTelemetry, tireSlipRatio) == 76 && offsetof(VehicleTelemetry, suspensionTravel) == 124);
static_assert(sizeof(SeatConfiguration) == 40 && offsetof(SeatConfiguration, engineConstant0) == 8 &&
              offsetof(SeatConfiguration, four) == 16 && offsetof(SeatConfiguration, engineConstant2) == 20 &&
              offsetof(SeatConfiguration, wheelConstant) == 24);
static_assert(sizeof(CollisionRecord) == 16);

} // namespace DBoxMotion
