// The heat off a car's exhaust: each frame the race hands the world a heat source just behind
// each running car's tail pipe, stronger with the throttle open, which the world's
// heat-distortion section draws as the air bending behind the car.
#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace GCLib {
class GraphicComponentInterface;
}
namespace Physics {
class Vehicle;
}
namespace RenderLib {
class Base3dWorld;
}
class CXR_BaseVehicle;

class ExhaustHeat {
public:
    // The logical name of the exhaust's dummy in a car's graphic configuration (its tail pipe's
    // end, placed in the car's model by its scene source).
    static constexpr const char* kExhaustName = "Exhaust";
    // How far outside the car's body box (its "Chassis_Main" object's) the exhaust may stand.
    static constexpr float kReach = 0.5f;
    // How far behind the pipe the heat stands, its size (across and up, metres), and its
    // strength at idle and with the throttle wide open.
    static constexpr float kBehind = 0.3f;
    static constexpr float kWidth = 0.9f;
    static constexpr float kHeight = 0.7f;
    static constexpr float kIdleStrength = 1.0f;
    static constexpr float kFullStrength = 2.0f;

    // The exhaust's place in the world for the car's body `body`: false without an exhaust
    // (no heat, no error), or with `error` set (the file of the car's graphic configuration
    // and the key) when the car's data place it outside the car's body by more than kReach or
    // at no number.
    static bool Find(const GCLib::GraphicComponentInterface* body, ZUN::GVector3& place, ZUN::GVector3& back,
                     std::string* error);
    // How hot the exhaust runs: 0 with the engine stopped or switched off, else from
    // kIdleStrength at a closed throttle up to kFullStrength wide open.
    static float Strength(const Physics::Vehicle& car);
    // The source behind `vehicle`'s exhaust handed to the world; false, the world untouched,
    // without a world, an exhaust or a running engine (`error` as Find's).
    static bool Apply(RenderLib::Base3dWorld* world, const CXR_BaseVehicle& vehicle, std::string* error);
};
