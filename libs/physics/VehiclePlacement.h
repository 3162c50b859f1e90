// Placing a vehicle at rest on the ground (a plane, or a track's ground under a point), for
// the scripted drives, the tests and the benchmarks; and the world a vehicle runs in as the
// tools print it.
#pragma once
#include <string>

#include "libs/physics/Vehicle.h"

namespace CollisionLib {
class Terrain;
}

namespace Physics {

class VehiclePlacement {
public:
    // At rest on the ground plane through groundPoint with that normal, heading about y and
    // leaning with the ground, its lowest wheel point on the plane and every wheel's contact
    // on it.
    static void PlaceAtRest(Vehicle& vehicle, const ZUN::GVector3& groundPoint, float heading,
                            const ZUN::GVector3& groundNormal = {0.0f, 1.0f, 0.0f});
    // As above on a track's ground: the ground under (x, z) gives the plane, and every wheel
    // gets a terrain follower of that ground, brought under it. False when there is no ground
    // at (x, z).
    static bool PlaceOnTerrain(Vehicle& vehicle, CollisionLib::Terrain& ground, float x, float z, float heading);
    // "bullet" and the chassis' shape when a rigid-body world carries the chassis, otherwise
    // that the vehicle integrates its own frame.
    static std::string DescribeWorld(const Vehicle& vehicle);
};

} // namespace Physics
