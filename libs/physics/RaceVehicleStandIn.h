// Stand-in for the race's vehicle set-up and its physics driver, which do not exist yet:
// the least of what they do to a vehicle, so that a car can be built from its tuning and
// driven. Their own code replaces this.
#pragma once
#include <string>

#include "libs/physics/Vehicle.h"

namespace CollisionLib {
class Terrain;
}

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

// The tuning file the vehicle's catalogue entry names (its overriding file when it has
// one), read through the data root; null, with the reason in why, when the entry names no
// data-relative file or the file cannot be read. The keys the file leaves out start at zero
// or their record default; they are logged and listed in missing.
Vehicle::DataProperties* LoadStandInTuning(const Vehicle& vehicle, std::string* why = nullptr,
                                           std::string* missing = nullptr);

// Wheel records, tyres, suspension geometry (vertical suspensions of a car, fork and swing
// arm of a bike) and rest load (m·g shared by the wheels), the steering lock, the engine,
// chassis mass and inertia; then set-up, a reset and the driver's head height. Empty on
// success, otherwise the reason. Tuning the vehicle's check refuses (Vehicle::CheckTuning,
// naming the key) leaves the vehicle as it was; a later refusal leaves it unusable.
const char* SetUpStandInVehicle(Vehicle& vehicle, const Vehicle::DataProperties& data, World* world,
                                const StandInLayout& layout = StandInLayout());
// Places the vehicle at rest on the ground plane through groundPoint with that normal,
// heading about y and leaning with the ground, its lowest wheel point on the plane and
// every wheel's contact on it.
void PlaceStandInVehicle(Vehicle& vehicle, const ZUN::GVector3& groundPoint, float heading,
                         const ZUN::GVector3& groundNormal = {0.0f, 1.0f, 0.0f});
// As above on a track's ground: the ground under (x, z) gives the plane, and every wheel
// gets a terrain follower of that ground, brought under it. False when there is no ground
// at (x, z).
bool PlaceStandInVehicleOnTerrain(Vehicle& vehicle, CollisionLib::Terrain& ground, float x, float z, float heading);

// The world the vehicle runs in, as the tools print it beside their results: "bullet" and
// the chassis' shape when a rigid-body world carries the chassis, otherwise that the
// vehicle integrates its own frame.
std::string DescribeVehicleWorld(const Vehicle& vehicle);

// One race step of the vehicle in its own world, through the vehicles' stepper: in a world
// of rigid bodies that carries its chassis the world moves it, otherwise it integrates its
// own frame.
void StepStandInVehicle(Vehicle& vehicle, float dt);

} // namespace Physics
