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
    // Bikes: the fork's mount and the swing arm's pivot relative to the centre of mass, and
    // where the rear hub hangs from the pivot at rest (the pivot is raised or lowered so that
    // both wheels stand level).
    ZUN::GVector3 forkMount{0.0f, 0.35f, 0.45f};
    ZUN::GVector3 swingArmPivot{0.0f, -0.05f, -0.15f};
    ZUN::GVector3 swingArmToHub{0.0f, -0.19f, -0.55f};
    const char* frontBikeTyre = "SoftSlickFrontBike";
    const char* rearBikeTyre = "SoftSlickBike";
    // The neck bone's length a race takes from the car model, m.
    float headHeight = 0.6f;
};

// Wheel records, tyres, suspension geometry (vertical suspensions of a car, fork and swing
// arm of a bike) and rest load (m·g shared by the wheels), the steering lock, the engine,
// chassis mass and inertia; then set-up, a reset and the driver's head height. Empty on
// success, otherwise the reason, with the vehicle unusable.
const char* SetUpStandInVehicle(Vehicle& vehicle, const Vehicle::DataProperties& data, World* world,
                                const StandInLayout& layout = StandInLayout());
// Places the vehicle at rest with its wheels on the ground below pos, heading about y.
void PlaceStandInVehicle(Vehicle& vehicle, const ZUN::GVector3& groundPoint, float heading);
// One fixed step without a rigid-body world: the vehicle integrates its own frame.
void StepStandInVehicle(Vehicle& vehicle, float dt);

} // namespace Physics
