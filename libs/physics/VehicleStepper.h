// The one order in which a race step advances the cars and bikes of a world: the race's
// physics driver, the stand-in, the tools and the benchmarks all step vehicles through it.
#pragma once
#include <cstddef>

namespace Physics {

class Vehicle;
class World;

class VehicleStepper {
public:
    // Whether the world carries the vehicle's chassis: the vehicle has its chassis body in
    // that world and the world steps rigid bodies. Such a vehicle never integrates its own
    // frame; the world moves it.
    static bool IsCarriedBy(const Vehicle& vehicle, const World* world);

    // One race step of length dt for the vehicles (those without wheels are left alone):
    // 1. every vehicle's controls once, with the race step's length;
    // 2. in each of Vehicle::SubStepCount(dt) substeps: every vehicle's force pre-step; the
    //    world's step of the substep's length when it steps rigid bodies (it moves the
    //    chassis it carries); each vehicle it does not carry integrates its own frame; every
    //    vehicle's Step; between substeps the derived state the next forces read;
    // 3. every vehicle's post-step: derived state, the step's merged contacts, the step's
    //    observers.
    // A null world (or one that steps no rigid bodies) leaves every vehicle to itself.
    // substeps, when positive, cuts the step into that many substeps instead: the result
    // must not depend on it beyond the integration's own error.
    static void Step(World* world, Vehicle* const* vehicles, size_t count, float dt, int substeps = 0);
    // One vehicle in its own world.
    static void Step(Vehicle& vehicle, float dt);
};

} // namespace Physics
