// A car that bangs on its next step: backfires on up-shifts at any engine speed. For the
// tests of what hears a car's exhaust (its sound, its particles).
#pragma once

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"

namespace PhysicsTest {

struct BangingCar {
    BangingCar() : world(&data)
    {
        car.SetWorld(&world);
        Physics::Vehicle::DataProperties d;
        d.Vehicle.fMass = 1200.0f;
        d.Vehicle.fInertiaX = 1.2f;
        d.Vehicle.fInertiaY = 1.5f;
        d.Vehicle.fInertiaZ = 0.5f;
        Physics::DoubleSpeedDamper::Properties damper;
        for (Physics::Wheel::Properties* w : {&d.Front, &d.Rear}) {
            w->suspension.m_springStiffness = 40000.0f;
            w->suspension.m_maxCompression = 0.2f;
            w->suspension.SetDamperProperties(&damper);
        }
        d.Engine.bBackfireGearUp = true;
        d.Engine.fBackfireMinRpm = 0.0f;
        ok = car.SetDataProperties(d) && car.GetEngine().SetProperties(d.Engine);
        car.GetEngine().Reset();
    }
    void Bang()
    {
        car.GetEngine().m_sData.fRps = 300.0f;
        car.GetEngine().RequestGear(1, true);
        car.GetEngine().RequestGear(2, true);
        car.Step(0.01f);
    }
    Physics::WorldData data;
    Physics::World world;
    Physics::Vehicle car{4};
    bool ok = false;
};

} // namespace PhysicsTest
