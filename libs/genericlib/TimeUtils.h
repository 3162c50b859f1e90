// High-resolution timing (the one microsecond clock of the game), tick ratios and the
// local date and time record.
#pragma once
#include <cstdint>

// a / b in extended precision: performance-counter ticks / frequency gives seconds.
long double Int64Ratio(int64_t a, int64_t b);

// Reads the performance-counter frequency once and keeps it; later calls do nothing.
void InitPerformanceFrequency();
// The performance counter in microseconds.
int64_t GetTimeMicroseconds();
// The raw performance counter.
int64_t GetPerformanceCounter();

// The local date and time. A fresh record reads 1 January 1900, day of the week 1, 00:00.
struct DateTime {
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 1900;
    int32_t dayOfWeek = 1; // 0 = Sunday
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint16_t milliseconds = 0;
};

void GetLocalDateTime(DateTime& record);

// A date and time as one value (save stamps): the low word holds hour (bits 0-4), minute
// (5-10), second (11-16), millisecond (17-26) and day (27-31); the high word month (0-3),
// year (4-19) and day of the week (20-22). Each field is cut to its width first.
uint64_t PackDateTime(const DateTime& record);
// The fields PackDateTime keeps, read back from its value.
DateTime UnpackDateTime(uint64_t packed);
// Gregorian leap years: every fourth year, except centuries not divisible by 400.
bool IsLeapYear(int32_t year);
