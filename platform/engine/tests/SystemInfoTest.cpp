/*
 * Checks the engine's local time and process id calls against the C library and getpid.
 */
#include "platform/engine/SystemInfo.h"

#include <gtest/gtest.h>

#include <ctime>
#include <unistd.h>

TEST(SystemInfo, LocalTimeFieldsAreInRangeAndAgreeWithTheCalendar)
{
    // The clock is read on both sides of the call, so a day or year that turns in between still
    // matches one of the two instants.
    const time_t before = std::time(nullptr);
    ZUN::SYSTEMTIME t{};
    ZUN::GetLocalTime(&t);
    const time_t after = std::time(nullptr);
    EXPECT_GE(t.wMonth, 1);
    EXPECT_LE(t.wMonth, 12);
    EXPECT_GE(t.wDay, 1);
    EXPECT_LE(t.wDay, 31);
    EXPECT_LE(t.wDayOfWeek, 6);
    EXPECT_LE(t.wHour, 23);
    EXPECT_LE(t.wMinute, 59);
    EXPECT_LE(t.wSecond, 59);
    EXPECT_LE(t.wMilliseconds, 999);
    // The year agrees with the C library's local calendar at one of the two instants.
    tm a{}, b{};
    localtime_r(&before, &a);
    localtime_r(&after, &b);
    // tm_year counts from 1900: a field of 126 stands for the year 2026.
    EXPECT_TRUE(t.wYear == a.tm_year + 1900 || t.wYear == b.tm_year + 1900);
    EXPECT_TRUE(t.wDay == a.tm_mday || t.wDay == b.tm_mday);
    ZUN::GetLocalTime(nullptr); // tolerated
}

TEST(SystemInfo, ProcessIdIsOurs)
{
    EXPECT_EQ(ZUN::GetCurrentProcessId(), uint32_t(getpid()));
}
