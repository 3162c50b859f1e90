// Where the light along the track is taken: the player's car's distance from its line's
// start, kept on the line, handed to the race world each frame.
#include "libs/gamelib/TrackLightProbePlace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PlayTestSupport.h"
#include "libs/collisionlib/SampledSpline.h"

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
