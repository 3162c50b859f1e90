// Reflection of a race vehicle's physics record.
#include "libs/gamelib/GameVehicleProperties.h"

#include "libs/genericlib/MetadataRegistration.h"

// Lists the vehicle record's fields for reflection and fills every steering profile with its
// starting values, which the header's constructor relies on for a new record.
ZUN_METADATA_DEFINE(GameVehicleProperties, "GameVehicleProperties")
{
    c.Parent<Physics::Vehicle::DataProperties>();
    // The reflected name is singular, yet it stands for the whole array of profiles.
    c.Member("InputFilter", &GameVehicleProperties::InputFilters);
}

void GameVehicleProperties::ResetSteerFilters()
{
    // Keyboard and pad steer through a stiff, damped spring; a wheel steers directly.
    for (int i = 0; i < kSteerFilterCount; ++i) {
        InputFilter::SpecialSteerFilterProperties& f = InputFilters[i];
        // Index 2 alone takes the wheel's values: no spring, no damping and neutral factors of 1.
        const bool wheel = i == kSteeringWheel;
        f.SteerK = wheel ? 0.0f : 9000.0f;
        f.SteerDamp = wheel ? 0.0f : 600.0f;
        f.SteerLinearity = wheel ? 1.0f : 2.0f;
        f.SteerSpeedResponseFactor = 1.0f;
        f.SteerSpeedMultiplier = 1.0f;
        f.SteerMultiplier = 1.0f;
        f.ExtraSteerAngle = wheel ? 0.0f : 0.1f;
        f.OverSteerMultiplier = wheel ? 1.0f : 0.8f;
        f.RealigningOverSteerMultiplier = 0.8f;
        f.SteerBrakeMultiplier = wheel ? 1.0f : 1.2f;
        f.CountersteerSpeedMultiplier = wheel ? 1.0f : 4.0f;
    }
}
