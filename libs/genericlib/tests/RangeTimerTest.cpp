// The time-out of the online tasks: when it reports the end, and what a restart resets.
#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/RangeTimer.h"

namespace {

struct RunCase {
    const char* what;
    float start;
    int32_t direction;
    std::vector<float> steps;
    // The first step on which Advance must answer true.
    size_t endsOnStep; // 1-based; 0 for never
    float endValue;
};

} // namespace

TEST(RangeTimer, ReportsTheEndOnTheStepThatReachesItsBound)
{
    // Every row runs against the bounds 0 and 10. Reaching a bound counts as the end, and the
    // value is not held at it: 0 + 4 + 4 + 4 ends at 12, and 1 - 0.5 - 3 at -2.5.
    const RunCase cases[] = {
        {"up from 0 by 4", 0.0f, RangeTimer::kUp, {4, 4, 4}, 3, 12.0f},
        {"down from 5 by 2, 2, 1", 5.0f, RangeTimer::kDown, {2, 2, 1}, 3, 0.0f},
        {"any direction but 1 counts up", 9.0f, 7, {0.5f, 0.5f}, 2, 10.0f},
        {"up stopping short of the bound", 0.0f, RangeTimer::kUp, {3, 3, 3}, 0, 9.0f},
        {"down passing below the bound", 1.0f, RangeTimer::kDown, {0.5f, 3}, 2, -2.5f},
    };
    for (const RunCase& c : cases) {
        RangeTimer timer(0.0f, 10.0f);
        // The start value given here replaces whatever the constructor set, so only the bounds
        // carry over.
        timer.Start(c.start, c.direction);
        size_t endedOn = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const bool ended = timer.Advance(c.steps[i]);
            // Keeps the first step that reported the end.
            if (ended && endedOn == 0) endedOn = i + 1;
            // Steps before the expected end must answer false; for rows that never end the
            // condition is never met, and the check after the loop covers them.
            if (i + 1 < c.endsOnStep) EXPECT_FALSE(ended) << c.what << " step " << i + 1;
        }
        EXPECT_EQ(endedOn, c.endsOnStep) << c.what;
        EXPECT_FLOAT_EQ(timer.GetValue(), c.endValue) << c.what;
        EXPECT_TRUE(timer.IsRunning()) << c.what << ": advancing never touches the running flag";
    }
}

TEST(RangeTimer, IsIdleUntilStartedAndARestartResetsValueAndDirectionNotTheBounds)
{
    RangeTimer timer(0.0f, 10.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetDirection(), RangeTimer::kUp);

    timer.Start(0.0f, RangeTimer::kUp);
    ASSERT_FALSE(timer.Advance(6.0f));
    // 6 + 6 = 12 passes the upper bound of 10.
    ASSERT_TRUE(timer.Advance(6.0f));
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());

    // Starts from the new value, not from the 12 left by the first run.
    timer.Start(5.0f, RangeTimer::kDown);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FLOAT_EQ(timer.GetValue(), 5.0f);
    EXPECT_EQ(timer.GetDirection(), RangeTimer::kDown);
    EXPECT_FLOAT_EQ(timer.GetLower(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetUpper(), 10.0f);
    EXPECT_FALSE(timer.Advance(4.0f)) << "counting down now: 5 - 4 is above the lower bound";
    // 1 - 1 = 0 lands exactly on the lower bound, which already counts as the end.
    EXPECT_TRUE(timer.Advance(1.0f));

    // Restarting a running timer starts it over from the new value.
    timer.Start(0.0f, RangeTimer::kUp);
    EXPECT_FALSE(timer.Advance(9.0f));
    // 9 + 1 = 10 reaches the upper bound, so neither the old value nor the downward direction
    // survived the restart.
    EXPECT_TRUE(timer.Advance(1.0f));
}
