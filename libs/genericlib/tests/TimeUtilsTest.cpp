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

TEST(TimeUtils, LeapYearsFollowTheGregorianRules)
{
    const struct {
        int32_t year;
        bool leap;
    } cases[] = {{2000, true}, {2012, true}, {1900, false}, {2011, false}, {2100, false}, {1600, true}, {2024, true}};
    for (const auto& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(TimeUtils, PackDateTimePlacesEachFieldAtItsBits)
{
    DateTime zero;
    zero.day = zero.month = zero.year = zero.dayOfWeek = 0;
    EXPECT_EQ(PackDateTime(zero), 0u);

    // Each field alone at its highest value lands on exactly its own bits.
    const struct {
        const char* name;
        void (*set)(DateTime&);
        uint64_t bits;
    } fields[] = {
        {"hour", [](DateTime& d) { d.hour = 31; }, 0x1Full},
        {"minute", [](DateTime& d) { d.minute = 63; }, 0x3Full << 5},
        {"second", [](DateTime& d) { d.second = 63; }, 0x3Full << 11},
        {"millisecond", [](DateTime& d) { d.milliseconds = 1023; }, 0x3FFull << 17},
        {"day", [](DateTime& d) { d.day = 31; }, 0x1Full << 27},
        {"month", [](DateTime& d) { d.month = 15; }, 0xFull << 32},
        {"year", [](DateTime& d) { d.year = 0xFFFF; }, 0xFFFFull << 36},
        {"day of week", [](DateTime& d) { d.dayOfWeek = 7; }, 0x7ull << 52},
    };
    for (const auto& f : fields) {
        DateTime d = zero;
        f.set(d);
        EXPECT_EQ(PackDateTime(d), f.bits) << f.name;
    }

    DateTime stamp;
    stamp.day = 14;
    stamp.month = 12;
    stamp.year = 2026;
    stamp.dayOfWeek = 1;
    stamp.hour = 19;
    stamp.minute = 26;
    stamp.second = 5;
    stamp.milliseconds = 250;
    const uint64_t low = 19u | (26u << 5) | (5u << 11) | (250u << 17) | (14u << 27);
    const uint64_t high = 12u | (2026u << 4) | (1u << 20);
    EXPECT_EQ(PackDateTime(stamp), (high << 32) | low);
    EXPECT_EQ(PackDateTime(stamp), 0x0010'7EAC'71F4'2B53ull) << "pinned";
}

TEST(TimeUtils, PackDateTimeCutsFieldsToTheirWidth)
{
    DateTime d;
    d.day = d.month = d.year = d.dayOfWeek = 0;
    d.day = 32 + 3;          // 5 bits
    d.month = 16 + 2;        // 4 bits
    d.year = 0x10000 + 7;    // 16 bits
    d.dayOfWeek = 8 + 1;     // 3 bits
    d.hour = 32 + 4;         // 5 bits
    d.milliseconds = 1024 + 9; // 10 bits
    const uint64_t expect = 4u | (9ull << 17) | (3ull << 27) | ((2ull | (7ull << 4) | (1ull << 20)) << 32);
    EXPECT_EQ(PackDateTime(d), expect);
    d.year = -1;
    EXPECT_EQ((PackDateTime(d) >> 36) & 0xFFFF, 0xFFFFu) << "a negative year keeps its low 16 bits";
}
