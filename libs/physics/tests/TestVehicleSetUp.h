// The physics library's own tests build their vehicles of a tuning record (the library's
// test car "libs/physics/tests/data/TestCar.xml", the sample's bike) with a fixed layout of
// the wheels: the least of a set-up that lets the parts be driven and checked on their own.
// The race, its tools and its benchmarks build the race's cars through the race's set-up
// (CXR_PhysicsComponent::BuildFromCatalogue), never through this.
#pragma once
#include <string>

#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePlacement.h"
#include "libs/physics/VehicleStepper.h"

namespace Physics {

// Where the wheels sit on the chassis, relative to its centre of mass.
struct TestLayout {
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

// The tuning file the vehicle's catalogue entry names (its overriding file when it has
// one), read through the data root; null, with the reason in why, when the entry names no
// data-relative file or the file cannot be read. The keys the file leaves out start at zero
// or their record default; they are logged and listed in missing.
Vehicle::DataProperties* LoadTestTuning(const Vehicle& vehicle, std::string* why = nullptr,
                                           std::string* missing = nullptr);

// Wheel records, tyres, suspension geometry (vertical suspensions of a car, fork and swing
// arm of a bike) and rest load (m·g shared by the wheels), the steering lock, the engine,
// chassis mass and inertia; then set-up, a reset and the driver's head height. Empty on
// success, otherwise the reason. Tuning the vehicle's check refuses (Vehicle::CheckTuning,
// naming the key) leaves the vehicle as it was; a later refusal leaves it unusable.
const char* SetUpTestVehicle(Vehicle& vehicle, const Vehicle::DataProperties& data, World* world,
                                const TestLayout& layout = TestLayout());
} // namespace Physics
