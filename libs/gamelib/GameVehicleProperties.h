// The physics record a race vehicle is built from: the vehicle's tuning (chassis, wheels,
// engine, elements) and the race's own additions: its damage limits and the steering
// filter's tuning for each kind of controller.
#pragma once
#include <cstdint>

#include "game/input/InputFilterProperties.h"
#include "libs/genericlib/Metadata.h"
#include "libs/physics/Vehicle.h"

struct GameVehicleProperties : Physics::Vehicle::DataProperties {
    // How a collision hurts the car: per side (front, rear, side) the factors for the
    // engine, the steering and the brakes; the most each can lose; and five speed ranges of
    // a largest speed change and its damage multiplier.
    struct Damage {
        enum : int {
            kEngineFactor = 0,    // + side
            kSteerFactor = 3,     // + side
            kBrakesFactor = 6,    // + side
            kEngineMax = 9,
            kSteerMax = 10,
            kBrakesMax = 11,
            kSpeedRanges = 12,    // + 2 n: largest speed change, + 2 n + 1: its multiplier
            kSpeedRangeCount = 5,
            kValueCount = 22,
        };
        float values[kValueCount] = {};
    };

    // The steering filter profiles, in this order.
    enum : int { kKeyboard = 0, kPad = 1, kSteeringWheel = 2, kSteerFilterCount = 3 };

    // Each profile with its own defaults.
    GameVehicleProperties() { ResetSteerFilters(); }
    void ResetSteerFilters();
    GameVehicleProperties(const GameVehicleProperties& other) = default;
    GameVehicleProperties& operator=(const GameVehicleProperties& other) = default;
    ~GameVehicleProperties() = default;

    Damage DamageProperties;
    InputFilter::SpecialSteerFilterProperties InputFilters[kSteerFilterCount]; // "InputFilter"
    ZUN_METADATA_DECLARE(GameVehicleProperties);
};
