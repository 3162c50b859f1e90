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
// Places the vehicle at rest on the ground plane through groundPoint with that normal,
// heading about y and leaning with the ground, its lowest wheel point on the plane and
// every wheel's contact on it.
void PlaceStandInVehicle(Vehicle& vehicle, const ZUN::GVector3& groundPoint, float heading,
                         const ZUN::GVector3& groundNormal = {0.0f, 1.0f, 0.0f});
// The longest physics step: the springs, dampers and tyres of a car, integrated step by
// step, stay stable and damped up to about 0.02 s, so a race step of 0.04 s is taken in
// substeps of at most this length.
constexpr float kStandInMaxSubStep = 0.01f;
int StandInSubSteps(float dt);
// One race step without a rigid-body world, in substeps: the vehicle integrates its own
// frame.
void StepStandInVehicle(Vehicle& vehicle, float dt);

} // namespace Physics
