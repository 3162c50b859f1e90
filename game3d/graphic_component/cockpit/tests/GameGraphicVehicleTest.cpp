// The race car's crew: seated on the body's dummies when prepared, and unseated by whoever
// leaves (the body takes both).
#include <gtest/gtest.h>

#include "CockpitTestParts.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"

namespace {

// Members initialise in declaration order: the parts first, then the objects added to them, and
// last the vehicle that takes the parts' addresses. Moving car up would hand it parts not yet
// built. On destruction the vehicle goes before the parts it points to.
struct Car {
    CockpitTest::Part body{"TestCarBody"}, driver{"TestDriver"}, codriver{"TestCodriver"};
    ZUN::CObject3d* driverDummy = body.Add("Dummy_pilota");
    ZUN::CObject3d* codriverDummy = body.Add("Dummy_copilota");
    ZUN::CObject3d* driverSeat = driver.Add("DRIVERPOS");
    ZUN::CObject3d* codriverSeat = codriver.Add("DRIVERPOS");
    GameGraphicVehicle car{&body, &driver, &codriver};
};

} // namespace

TEST(GameGraphicVehicle, PrepareSeatsTheCrewOnTheirDummies)
{
    Car c;
    ASSERT_TRUE(c.car.Prepare());
    EXPECT_EQ(c.driverSeat->GetParent(), c.driverDummy);
    EXPECT_EQ(c.codriverSeat->GetParent(), c.codriverDummy);
}

TEST(GameGraphicVehicle, RemovingAChildUnseatsOnlyWhoLeaves)
{
    // The body carries both dummies, so removing it empties both seats, while a crew member's
    // removal clears that one seat. An id that matches no child changes nothing and makes
    // RemoveChild return false.
    struct Case {
        const char* removed;
        bool driverSeated, codriverSeated;
    } cases[] = {
        {"TestCodriver", true, false},
        {"TestDriver", false, true},
        {"TestCarBody", false, false},
        {"Nobody", true, true},
    };
    for (const Case& k : cases) {
        // Built anew for each row, since a removal changes the seating.
        Car c;
        ASSERT_TRUE(c.car.Prepare());
        EXPECT_EQ(c.car.RemoveChild(ZUN::CObjectId(k.removed)), std::string(k.removed) != "Nobody");
        EXPECT_EQ(c.driverSeat->GetParent() == c.driverDummy, k.driverSeated) << k.removed;
        EXPECT_EQ(c.codriverSeat->GetParent() == c.codriverDummy, k.codriverSeated) << k.removed;
    }
}

TEST(GameGraphicVehicle, ACarWithoutCodriverSeatsTheDriverAlone)
{
    CockpitTest::Part body{"B"}, driver{"D"};
    ZUN::CObject3d* dummy = body.Add("Dummy_pilota");
    ZUN::CObject3d* seat = driver.Add("DRIVERPOS");
    // A null codriver is not counted as a child, which leaves the body and the driver.
    GameGraphicVehicle car(&body, &driver, nullptr);
    EXPECT_EQ(car.GetChildCount(), 2u);
    ASSERT_TRUE(car.Prepare());
    EXPECT_EQ(seat->GetParent(), dummy);
}
