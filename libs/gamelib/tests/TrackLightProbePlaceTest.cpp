// Where the light along the track is taken: the player's car's distance from its line's
// start, kept on the line, handed to the race world each frame.
#include "libs/gamelib/TrackLightProbePlace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PlayTestSupport.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/renderlib/world/Base3dWorld.h"

TEST(TrackLightProbePlace, TheDistanceFromTheLinesStartKeptOnTheLine)
{
    CXR_SampledSpline line;
    RaceTest::DrawStage(line, 300.0f);
    const struct {
        float toEnd;
        bool placed;
        float along;
    } cases[] = {
        {300.0f, true, 0.0f}, {60.0f, true, 240.0f}, {0.0f, true, 300.0f},
        {-5.0f, true, 300.0f}, // past the end: the end
        {400.0f, true, 0.0f},  // before the start: the start
        {std::nanf(""), false, -1.0f},
    };
    for (const auto& c : cases) {
        float along = -1.0f;
        EXPECT_EQ(c.placed, TrackLightProbePlace::Along(&line, c.toEnd, along)) << c.toEnd;
        EXPECT_FLOAT_EQ(c.along, along) << c.toEnd;
    }
    float along = -1.0f;
    EXPECT_FALSE(TrackLightProbePlace::Along(nullptr, 10.0f, along));
    CXR_SampledSpline empty;
    EXPECT_FALSE(TrackLightProbePlace::Along(&empty, 10.0f, along));
    EXPECT_FALSE(TrackLightProbePlace::Apply(nullptr, &line, 10.0f));
    EXPECT_EQ(-1.0f, along);
}

class LightProbePlaceWorld : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    void SetUp() override { ASSERT_TRUE(OpenWorld(true)); }
    void TearDown() override { CloseWorld(); }
};

// The world takes the place, the line's length as the probes' period and whether it loops
// (a circuit's does), and marks its probes for the next synchronisation.
TEST_F(LightProbePlaceWorld, TheWorldTakesTheDistanceTheLinesLengthAndItsLoop)
{
    CXR_SampledSpline stage, circuit;
    RaceTest::DrawStage(stage, 300.0f);
    RaceTest::Circuit{}.Draw(circuit);
    ASSERT_TRUE(TrackLightProbePlace::Apply(world, &stage, 60.0f));
    EXPECT_TRUE(world->IsLightProbeChanged());
    EXPECT_FLOAT_EQ(240.0f, world->GetLightProbePosition());
    EXPECT_FLOAT_EQ(300.0f, world->GetLightProbePeriod());
    EXPECT_FALSE(world->IsLightProbeLooping());
    ASSERT_TRUE(TrackLightProbePlace::Apply(world, &circuit, 50.0f));
    EXPECT_FLOAT_EQ(circuit.GetLength() - 50.0f, world->GetLightProbePosition());
    EXPECT_TRUE(world->IsLightProbeLooping());
}
