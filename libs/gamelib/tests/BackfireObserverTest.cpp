// The exhaust bangs a car's sound input hears: raised by a backfire of the vehicle it
// listens to, and of no other once it moved on or went.
#include <gtest/gtest.h>

#include <memory>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/tests/BangingCar.h"
#include "libs/gamelib/BackfireObserver.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"

namespace {

using PhysicsTest::BangingCar;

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
