// The run report's focus line: the player's throttle in the frames on either side of the
// window's loss of the focus.
#include <gtest/gtest.h>

#include "game/flow/reports/FocusWatch.h"
#include "game/flow/tests/PrintedReport.h"

TEST(FocusWatchTest, NoLossPrintsNothing)
{
    FocusWatch watch;
    watch.Read(true, -1);
    watch.Read(true, 127);
    EXPECT_EQ(0, watch.GetLosses());
    EXPECT_EQ(PrintedReport(watch), "");
}

TEST(FocusWatchTest, TheFirstLossWhileRacingKeepsTheThrottleOnEitherSide)
{
    FocusWatch watch;
    // Menus (no race input), then racing with the key held, the focus lost, given back and
    // lost again.
    for (int throttle : {-1, -1, 0, 127, 127}) watch.Read(true, throttle);
    watch.Read(false, 0);
    watch.Read(false, 0);
    watch.Read(true, 127);
    watch.Read(false, 64);
    EXPECT_EQ(2, watch.GetLosses());
    EXPECT_EQ(127, watch.GetThrottleBefore());
    EXPECT_EQ(0, watch.GetThrottleAfter());
    EXPECT_EQ(PrintedReport(watch), "Qel2 window focus: lost 2 times; throttle 127 the frame before, 0 the frame after\n");
}

TEST(FocusWatchTest, ALossOutsideARaceSaysSo)
{
    FocusWatch watch;
    watch.Read(true, -1);
    watch.Read(false, -1);
    EXPECT_EQ(PrintedReport(watch), "Qel2 window focus: lost 1 time; never while racing\n");
}
