// A plain four-wheeled car for the tests, fuzz targets and benchmarks that need a vehicle
// without a data file: 1200 kg, the default engine, wheels of 0.3 m, double-speed dampers and
// an input handler named "InputHandler".
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"

namespace PhysicsTest {

// False when the vehicle refuses the engine or the set-up (its set-up error says why).
inline bool SetUpPlainCar(Physics::Vehicle& vehicle)
{
    const bool engine = vehicle.GetEngine().SetProperties(Physics::Engine::Properties());
    for (int i = 0; i < 4; ++i) vehicle.GetWheel(i)->SetRadius(0.3f);
    Physics::Vehicle::DataProperties d;
    d.Vehicle.fMass = 1200.0f;
    Physics::DoubleSpeedDamper::Properties damper;
    for (Physics::Wheel::Properties* w : {&d.Front, &d.Rear}) w->suspension.SetDamperProperties(&damper);
    auto* p = MemNew<Physics::CarInputHandler::Properties>();
    p->ID = ZUN::CObjectId("InputHandler");
    d.VehicleElement.PushBack(p);
    return vehicle.SetDataProperties(d) && engine;
}

} // namespace PhysicsTest
