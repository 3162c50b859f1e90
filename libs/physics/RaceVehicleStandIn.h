// Stand-in for the race's vehicle set-up and its physics driver, which do not exist yet:
// the least of what they do to a vehicle, so that a car can be built from its tuning and
// driven. Their own code replaces this.
#pragma once
#include "libs/physics/Vehicle.h"

namespace Physics {

// Where the wheels sit on the chassis, relative to its centre of mass.
struct StandInLayout {
    float halfTrack = 0.78f;        // m from the centre line to a wheel's mount
    float frontAxle = 1.25f;        // m ahead of the centre of mass
    float rearAxle = -1.25f;        // m behind it (negative)
    float mountHeight = 0.05f;      // of the suspension mounts
    float wheelRadius = 0.32f;
    float wheelWidth = 0.22f;
    const char* tyre = "SoftSlick";
};

// Wheel records, tyres, suspension geometry and rest load (m·g/4 a wheel), the steering
// lock, the engine, chassis mass and inertia; then set-up and a reset. Empty on success,
// otherwise the reason, with the vehicle unusable.
const char* SetUpStandInVehicle(Vehicle& vehicle, const Vehicle::DataProperties& data, World* world,
                                const StandInLayout& layout = StandInLayout());
// Places the vehicle at rest with its wheels on the ground below pos, heading about y.
void PlaceStandInVehicle(Vehicle& vehicle, const ZUN::GVector3& groundPoint, float heading);
// One fixed step without a rigid-body world: the vehicle integrates its own frame.
void StepStandInVehicle(Vehicle& vehicle, float dt);

} // namespace Physics
