#include "libs/genericlib/TimeUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(TimeUtils, Int64RatioIsASignedQuotient)
{
    struct Case { int64_t a, b; long double q; };
    const Case cases[] = {
        {-10, 4, -2.5L},
        {10, 4, 2.5L},
        {1, 3, 1.0L / 3.0L},
        {int64_t(1) << 62, 1000000000, (long double)(int64_t(1) << 62) / 1000000000.0L},
    };
    for (const auto& c : cases) EXPECT_EQ(Int64Ratio(c.a, c.b), c.q) << c.a << " / " << c.b;
}

TEST(TimeUtils, MicrosecondClockFollowsTheCounter)
{
    // Usable before InitPerformanceFrequency, which only fixes the frequency.
    const int64_t t0 = GetTimeMicroseconds();
    InitPerformanceFrequency();
    InitPerformanceFrequency();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int64_t t1 = GetTimeMicroseconds();
    EXPECT_GE(t1 - t0, 20000);
    EXPECT_LT(t1 - t0, 20000000); // microseconds, not nanoseconds
    const int64_t c0 = GetPerformanceCounter();
    EXPECT_GE(GetPerformanceCounter(), c0);
}

TEST(TimeUtils, DateTimeStartsAtTheFirstOf1900AndFillsFromTheClock)
{
    DateTime d;
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.year, 1900);
    EXPECT_EQ(d.dayOfWeek, 1);
    EXPECT_EQ(d.hour, 0);
    EXPECT_EQ(d.milliseconds, 0);
    GetLocalDateTime(d);
    EXPECT_GE(d.year, 2024);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_LE(d.dayOfWeek, 6);
    EXPECT_LE(d.hour, 23);
    EXPECT_LE(d.milliseconds, 999);
}
