// The exhaust bangs a car's sound input hears: raised by a backfire of the vehicle it
// listens to, and of no other once it moved on or went.
#include <gtest/gtest.h>

#include <memory>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/gamelib/BackfireObserver.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"

namespace {

// A car that bangs on its next step: backfires on up-shifts at any engine speed.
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

} // namespace

TEST(BackfireObserver, ABackfireOfTheVehicleHeardRaisesTheFlag)
{
    BangingCar first, second;
    ASSERT_TRUE(first.ok && second.ok);
    BackfireObserver observer;
    EXPECT_FALSE(observer.IsSubscribed());
    first.Bang();
    EXPECT_EQ(observer.GetBackfire(), 0) << "not listening yet";

    observer.Subscribe(&first.car);
    EXPECT_TRUE(observer.IsSubscribed());
    first.Bang();
    EXPECT_EQ(observer.GetBackfire(), 1);

    // Moving to another car leaves the first one.
    observer.SetBackfire(0);
    observer.Subscribe(&second.car);
    first.Bang();
    EXPECT_EQ(observer.GetBackfire(), 0);
    second.Bang();
    EXPECT_EQ(observer.GetBackfire(), 1);

    observer.SetBackfire(0);
    observer.OnAntiLagFlame();
    EXPECT_EQ(observer.GetBackfire(), 0) << "a flame is no bang";
    observer.Subscribe(nullptr);
    EXPECT_FALSE(observer.IsSubscribed());
}

TEST(BackfireObserver, AnObserverThatWentLeavesTheOthersListening)
{
    BangingCar banging;
    ASSERT_TRUE(banging.ok);
    BackfireObserver staying;
    staying.Subscribe(&banging.car);
    {
        auto going = std::make_unique<BackfireObserver>();
        going->Subscribe(&banging.car);
    }
    banging.Bang(); // a subscription left behind would call freed memory here
    EXPECT_EQ(staying.GetBackfire(), 1);
}
