/*
 * Registers the telemetry record and its two building blocks with the reflection, each member
 * under its own name. This is separate from what the seat reads: the kit goes by byte offsets, so
 * the order of the registrations here does not affect the bytes sent, while the order of the
 * struct's fields does.
 */
#include "game/components/MotionSeatRecords.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace DBoxMotion {

ZUN_METADATA_DEFINE(GXyzFloat32, "DBoxMotion::GXyzFloat32")
{
    c.Member("X", &GXyzFloat32::X);
    c.Member("Y", &GXyzFloat32::Y);
    c.Member("Z", &GXyzFloat32::Z);
}

ZUN_METADATA_DEFINE(GQuadFloat32, "DBoxMotion::GQuadFloat32")
{
    // Front before back and left before right, the same order as the struct's fields.
    c.Member("FrontLeft", &GQuadFloat32::FrontLeft);
    c.Member("FrontRight", &GQuadFloat32::FrontRight);
    c.Member("BackLeft", &GQuadFloat32::BackLeft);
    c.Member("BackRight", &GQuadFloat32::BackRight);
}

// The step length and the gear are sent but not reflected.
ZUN_METADATA_DEFINE(VehicleTelemetry, "DBoxMotion::VehicleTelemetry")
{
    // The vector and per-wheel members are of the two types reflected above.
    c.Member("linearVelocity", &VehicleTelemetry::linearVelocity);
    c.Member("linearAcceleration", &VehicleTelemetry::linearAcceleration);
    c.Member("roll", &VehicleTelemetry::roll);
    c.Member("pitch", &VehicleTelemetry::pitch);
    c.Member("angularVelocity", &VehicleTelemetry::angularVelocity);
    c.Member("angularAcceleration", &VehicleTelemetry::angularAcceleration);
    c.Member("engineRpm", &VehicleTelemetry::engineRpm);
    c.Member("engineTorque", &VehicleTelemetry::engineTorque);
    c.Member("transmissionRpm", &VehicleTelemetry::transmissionRpm);
    c.Member("tireSlipRatio", &VehicleTelemetry::tireSlipRatio);
    c.Member("tireSlipAngle", &VehicleTelemetry::tireSlipAngle);
    c.Member("contactGroundRelativeVelocity", &VehicleTelemetry::contactGroundRelativeVelocity);
    c.Member("suspensionTravel", &VehicleTelemetry::suspensionTravel);
}

} // namespace DBoxMotion
