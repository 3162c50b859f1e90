/*
 * Checks that a car's chassis position and velocity become a focus with an upright direction, and
 * that such a focus reaches a game world. The Take cases need just a car and a focus, so they run
 * without a fixture. The Apply case runs on a world that FocusWorld opens before the test and
 * closes after it. Both functions answer false when the car is missing, and Apply also when the
 * world is.
 */
#include <gtest/gtest.h>

#include "libs/gamelib/RaceCameraFocus.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/physics/Vehicle.h"

namespace {

class FocusWorld : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    void SetUp() override { ASSERT_TRUE(OpenWorld(true)); }
    void TearDown() override { CloseWorld(); }
};

// A car where its chassis is and as fast as it goes: the focus takes both, whatever they are.
TEST(RaceCameraFocusTake, TheCarsChassisPositionAndVelocity)
{
    struct Case {
        ZUN::GVector3 position;
        ZUN::GVector3 velocity;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{-3.0f, 1.3f, 40.0f}, {0.0f, 0.0f, 25.0f}},
        {{12.0f, -2.0f, 7.5f}, {-4.0f, 0.5f, 9.0f}},
    };
    for (const Case& c : cases) {
        Physics::Vehicle car(4);
        car.m_oReference.m_vPos = c.position;
        car.m_oReference.m_vSpeed = c.velocity;
        RaceCameraFocus::Focus focus;
        // These values appear in no case, so a Take that returned true without writing the
        // position would fail the comparisons.
        focus.position = {99.0f, 99.0f, 99.0f};
        ASSERT_TRUE(RaceCameraFocus::Take(&car, focus));
        EXPECT_EQ(focus.position.x, c.position.x);
        EXPECT_EQ(focus.position.y, c.position.y);
        EXPECT_EQ(focus.position.z, c.position.z);
        EXPECT_EQ(focus.velocity.x, c.velocity.x);
        EXPECT_EQ(focus.velocity.y, c.velocity.y);
        EXPECT_EQ(focus.velocity.z, c.velocity.z);
        EXPECT_EQ(focus.direction.y, 1.0f) << "the shadow box stands up";
    }
    RaceCameraFocus::Focus untouched;
    untouched.position = {5.0f, 6.0f, 7.0f};
    EXPECT_FALSE(RaceCameraFocus::Take(nullptr, untouched));
    EXPECT_EQ(untouched.position.y, 6.0f);
}

TEST_F(FocusWorld, TheCarBecomesTheWorldsShadowFocusOnlyWhenBothAreThere)
{
    Physics::Vehicle car(4);
    car.m_oReference.m_vPos = {2.0f, 1.5f, 60.0f};
    car.m_oReference.m_vSpeed = {0.0f, 0.0f, 20.0f};
    // The refusals come before the first successful Apply, because the check that no focus is set
    // holds only while none has been given.
    EXPECT_FALSE(RaceCameraFocus::Apply(world, nullptr));
    EXPECT_FALSE(world->GetShadowFocus().set) << "no car, no focus";
    EXPECT_FALSE(RaceCameraFocus::Apply(nullptr, &car));
    ASSERT_TRUE(RaceCameraFocus::Apply(world, &car));
    const RenderLib::ShadowFocus& focus = world->GetShadowFocus();
    EXPECT_TRUE(focus.set);
    EXPECT_EQ(focus.position.x, 2.0f);
    EXPECT_EQ(focus.position.y, 1.5f);
    EXPECT_EQ(focus.position.z, 60.0f);
    EXPECT_EQ(focus.direction.y, 1.0f);
    // Only z moves, from 60 to 61, so the second Apply must overwrite the focus already set.
    car.m_oReference.m_vPos = {2.0f, 1.5f, 61.0f};
    ASSERT_TRUE(RaceCameraFocus::Apply(world, &car));
    EXPECT_EQ(world->GetShadowFocus().position.z, 61.0f) << "each frame follows the car";
}

} // namespace
