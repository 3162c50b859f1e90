// Countdowns and lap clocks on the performance counter, driven by hand.
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/QpcTimer.h"
#include "libs/genericlib/Stopwatch.h"
#include "libs/genericlib/WallTimer.h"
#include "platform/engine/ClockAdvance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(QpcTimer, ReadsElapsedAndRemainingTimeFromTheStartMark)
{
    // While this object lives, time moves only by the Advance calls, which makes exact comparisons
    // possible.
    ScopedManualClock clock;
    QpcTimer t(2500);
    // One microsecond short of 2 seconds, so the millisecond and second readings must round down
    // to 1999 and 1.
    clock.AdvanceUs(1999999);
    EXPECT_EQ(t.GetElapsedMicroseconds(), 1999999u);
    EXPECT_EQ(t.GetElapsedMilliseconds(), 1999u);
    EXPECT_EQ(t.GetElapsedSeconds(), 1u);
    // The duration's 2 whole seconds less 1 whole second elapsed.
    EXPECT_EQ(t.GetRemainingSeconds(), 1u);
    // Whole milliseconds are subtracted: 2500 - 1999 = 501, although slightly more than 500 ms
    // really remain.
    EXPECT_EQ(t.GetRemainingMilliseconds(), 501u);
    EXPECT_FALSE(t.HasExpired());
    // Elapsed time is now 2500.999 ms, past the duration; what remains stops at 0 and does not
    // wrap below it.
    clock.AdvanceMs(501);
    EXPECT_TRUE(t.HasExpired());
    EXPECT_EQ(t.GetRemainingMilliseconds(), 0u);
    EXPECT_EQ(t.GetRemainingSeconds(), 0u);

    const uint64_t mark = t.StartMilliseconds(100);
    // Starting returns the mark that elapsed time is measured from, and the earlier countdown is
    // dropped.
    EXPECT_EQ(mark, PerformanceClock::NowMicroseconds());
    EXPECT_EQ(t.GetElapsedMicroseconds(), 0u);
    t.StartSeconds(3);
    clock.AdvanceMs(1000);
    EXPECT_EQ(t.GetRemainingSeconds(), 2u);
}

TEST(QpcTimer, DurationsPastSeventyOneMinutesDoNotWrap)
{
    ScopedManualClock clock;
    QpcTimer t;
    // 10,800,000,000 microseconds, more than the 4,294,967,296 that 32 bits can count.
    const uint64_t threeHours = 3ull * 3600 * 1000000;
    clock.AdvanceUs(threeHours);
    EXPECT_EQ(t.GetElapsedMicroseconds(), threeHours);
    EXPECT_EQ(t.GetElapsedSeconds(), 3u * 3600);
}

TEST(QpcTimer, RealCounterMovesForward)
{
    // Hand-driven time left over from another test would make the readings below meaningless.
    ASSERT_FALSE(PerformanceClock::IsDrivenByHand());
    const uint64_t a = PerformanceClock::NowMicroseconds();
    const uint64_t b = PerformanceClock::NowMicroseconds();
    // Equality is allowed, since both readings can fall within the same microsecond.
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0u);
}

TEST(Stopwatch, EachReadingRestartsTheLap)
{
    ScopedManualClock clock;
    Stopwatch w;
    clock.AdvanceUs(1234);
    EXPECT_EQ(w.ElapsedMicroseconds(), 1234u);
    clock.AdvanceUs(10);
    // Only the 10 microseconds since the last reading, not 1244 since the start.
    EXPECT_EQ(w.ElapsedMicroseconds(), 10u);
    EXPECT_EQ(w.ElapsedMicroseconds(), 0u);
}

// On the frame clock of a fixed-frame-time run the game's countdown waits for the frames,
// while a countdown against the service or another player runs out in real time.
TEST(QpcTimer, AWallTimerRunsOutInRealTimeWhileTheFrameClockStandsStill)
{
    // The switch is global, so it is turned off again below, before the checks.
    ZUN::SetFrameClock(true);
    QpcTimer game(30);
    WallTimer wall(30);
    Stopwatch lap;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // All three are read while the frame clock is still on, since switching it off changes the
    // time the game countdown sees.
    const bool gameExpired = game.HasExpired();
    const bool wallExpired = wall.HasExpired();
    const uint64_t lapUs = lap.ElapsedMicroseconds();
    ZUN::SetFrameClock(false);
    EXPECT_FALSE(gameExpired);
    EXPECT_TRUE(wallExpired);
    EXPECT_GE(lapUs, 60000u);
    EXPECT_EQ(wall.GetClock(), QpcTimer::Clock::kWall);
    EXPECT_EQ(game.GetClock(), QpcTimer::Clock::kGame);
}
