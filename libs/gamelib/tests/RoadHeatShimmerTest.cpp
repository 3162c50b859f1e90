#include <gtest/gtest.h>

#include <limits>

#include "libs/gamelib/RoadHeatShimmer.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/physics/Vehicle.h"

namespace {

// The shimmer stands ahead of the car along the camera's view over the ground, whichever way
// the view looks down; with the view straight down, without a car or with a car at no number,
// it stands nowhere.
TEST(RoadHeatShimmerPlace, AheadOfTheCarAlongTheViewOverTheGround)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        ZUN::GVector3 car, eye, target;
        bool placed;
        float x, z;
    } cases[] = {
        {"looking up the stage", {2.0f, 1.5f, 60.0f}, {2.0f, 3.0f, 54.0f}, {2.0f, 1.5f, 60.0f}, true, 2.0f, 120.0f},
        {"looking down at the car from high up", {0.0f, 0.0f, 0.0f}, {-30.0f, 40.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true, 60.0f, 0.0f},
        {"looking straight down", {2.0f, 1.5f, 60.0f}, {2.0f, 9.0f, 60.0f}, {2.0f, 1.5f, 60.0f}, false, 0.0f, 0.0f},
        {"a car at no number", {nan, 1.5f, 60.0f}, {2.0f, 3.0f, 54.0f}, {2.0f, 1.5f, 60.0f}, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Physics::Vehicle car(4);
        car.m_oReference.m_vPos = c.car;
        ZUN::GVector3 place{7.0f, 7.0f, 7.0f};
        ASSERT_EQ(RoadHeatShimmer::Place(&car, c.eye, c.target, place), c.placed);
        if (!c.placed) {
            EXPECT_EQ(place.y, 7.0f) << "untouched";
            continue;
        }
        EXPECT_FLOAT_EQ(place.x, c.x);
        EXPECT_FLOAT_EQ(place.y, c.car.y + RoadHeatShimmer::kHeight);
        EXPECT_FLOAT_EQ(place.z, c.z);
    }
    ZUN::GVector3 place;
    EXPECT_FALSE(RoadHeatShimmer::Place(nullptr, {0, 1, 0}, {0, 0, 1}, place));
}

class ShimmerWorld : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    void SetUp() override { ASSERT_TRUE(OpenWorld(true)); }
    void TearDown() override { CloseWorld(); }
};

// A world without an environment has no sunny climate: the race hands it no shimmer.
TEST_F(ShimmerWorld, AWorldWithoutASunnyClimateTakesNoShimmer)
{
    Physics::Vehicle car(4);
    car.m_oReference.m_vPos = {2.0f, 1.5f, 60.0f};
    EXPECT_FALSE(world->HasSunnyClimate());
    EXPECT_FALSE(RoadHeatShimmer::Apply(world, &car, {2.0f, 3.0f, 54.0f}, {2.0f, 1.5f, 60.0f}));
    EXPECT_FALSE(RoadHeatShimmer::Apply(nullptr, &car, {2.0f, 3.0f, 54.0f}, {2.0f, 1.5f, 60.0f}));
}

} // namespace
