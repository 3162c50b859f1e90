// The race step of the vehicles of a world, in substeps.
#include "libs/physics/VehicleStepper.h"

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/physics/Vehicle.h"

namespace Physics {

namespace {

// Advances a list of vehicles in lockstep: within a substep, each phase runs over the whole list
// before the next begins, so the world steps after all forces are prepared. Null entries and
// vehicles without wheels pass this test in none of the loops. The controls run once per race
// step, while forces, motion and wheels run once per substep.
bool Steps(const Vehicle* v) { return v && v->GetWheelCount() > 0; }

} // namespace

bool VehicleStepper::IsCarriedBy(const Vehicle& vehicle, const World* world)
{
    return world && vehicle.GetBody() && vehicle.GetWorld() == world && world->IsDynamicsEnabled() &&
           world->IsStepEnabled();
}

void VehicleStepper::Step(World* world, Vehicle* const* vehicles, size_t count, float dt, int substeps)
{
    const bool worldSteps = world && world->IsDynamicsEnabled();
    const int n = substeps > 0 ? substeps : Vehicle::SubStepCount(dt);
    const float h = dt / float(n);
    for (size_t k = 0; k < count; ++k)
        if (Steps(vehicles[k])) vehicles[k]->UpdateControls(dt);
    for (int i = 0; i < n; ++i) {
        // The first substep uses the derived state left by the end of the previous race step. With
        // n = 4 the refresh runs three times here and once after the loop.
        if (i > 0)
            for (size_t k = 0; k < count; ++k)
                if (Steps(vehicles[k])) vehicles[k]->UpdateDerivedState();
        for (size_t k = 0; k < count; ++k)
            if (Steps(vehicles[k])) vehicles[k]->PrepareStep(h);
        if (worldSteps) world->StepFor(h);
        for (size_t k = 0; k < count; ++k) {
            Vehicle* v = vehicles[k];
            if (!Steps(v)) continue;
            if (!IsCarriedBy(*v, worldSteps ? world : nullptr)) v->m_oReference.Integrate(h);
            v->Step(h, dt);
        }
    }
    for (size_t k = 0; k < count; ++k) {
        Vehicle* v = vehicles[k];
        if (!Steps(v)) continue;
        v->UpdateDerivedState();
        v->FlushCollisions();
        v->NotifyStepped();
    }
}

void VehicleStepper::Step(Vehicle& vehicle, float dt)
{
    Vehicle* one = &vehicle;
    Step(vehicle.GetWorld(), &one, 1, dt);
}

} // namespace Physics
