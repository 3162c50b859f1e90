// High-resolution timing, tick ratios and the local date and time.
#include "libs/genericlib/TimeUtils.h"

#include "platform/engine/SystemInfo.h"
#include "platform/engine/Threads.h"

namespace {

// The local static is filled by the first call, whichever function makes it, and later calls
// return the kept value. InitPerformanceFrequency only moves that first query to a chosen moment.
int64_t KeptFrequency()
{
    static const int64_t frequency = [] {
        int64_t f = 0;
        // With the fallback one tick counts as one microsecond.
        if (!ZUN::QueryPerformanceFrequency(&f) || f <= 0) f = 1000000; // never divide by zero
        return f;
    }();
    return frequency;
}

} // namespace

// Both values are converted before the division, so the fraction survives: 3 and 2 give 1.5, not
// 1.
long double Int64Ratio(int64_t a, int64_t b) { return static_cast<long double>(a) / static_cast<long double>(b); }

void InitPerformanceFrequency() { KeptFrequency(); }

int64_t GetTimeMicroseconds()
{
    // The product is formed in floating point because a 64-bit integer would overflow past about
    // 9.2e12 ticks, under 11 days at 10 MHz. At that rate 25,000,000 ticks give 2,500,000; the
    // cast drops any fraction.
    return static_cast<int64_t>(static_cast<long double>(GetPerformanceCounter()) * 1000000.0L /
                                static_cast<long double>(KeptFrequency()));
}

int64_t GetPerformanceCounter()
{
    int64_t count = 0;
    ZUN::QueryPerformanceCounter(&count);
    return count;
}

void GetLocalDateTime(DateTime& record)
{
    ZUN::SYSTEMTIME t{};
    ZUN::GetLocalTime(&t);
    record.day = t.wDay;
    record.month = t.wMonth;
    record.year = t.wYear;
    record.dayOfWeek = t.wDayOfWeek;
    record.hour = static_cast<uint8_t>(t.wHour);
    record.minute = static_cast<uint8_t>(t.wMinute);
    record.second = static_cast<uint8_t>(t.wSecond);
    record.milliseconds = t.wMilliseconds;
}

// The packed values do not sort by time: the day of the week lies above the year, and the hour
// lies in the lowest bits.
uint64_t PackDateTime(const DateTime& record)
{
    // Masks before shifting so that an oversized value cannot spill into its neighbour: 33 in a
    // 5-bit field is stored as 1.
    auto field = [](int64_t value, unsigned bits, unsigned shift) {
        return (uint64_t(value) & ((uint64_t(1) << bits) - 1)) << shift;
    };
    // The widths 5 + 6 + 6 + 10 + 5 fill the 32 bits exactly. For 13:45 the first two fields give
    // 13 + 45 * 32 = 1453.
    const uint64_t low = field(record.hour, 5, 0) | field(record.minute, 6, 5) | field(record.second, 6, 11) |
                         field(record.milliseconds, 10, 17) | field(record.day, 5, 27);
    const uint64_t high = field(record.month, 4, 0) | field(record.year, 16, 4) | field(record.dayOfWeek, 3, 20);
    return (high << 32) | low;
}

DateTime UnpackDateTime(uint64_t packed)
{
    // Shifts and widths must match those in PackDateTime: 1453 gives hour 1453 & 31 = 13 and
    // minute 1453 >> 5 = 45.
    auto field = [](uint64_t value, unsigned bits, unsigned shift) {
        return int32_t((value >> shift) & ((uint64_t(1) << bits) - 1));
    };
    const uint64_t low = packed & 0xFFFFFFFFull;
    const uint64_t high = packed >> 32;
    DateTime record;
    record.hour = field(low, 5, 0);
    record.minute = field(low, 6, 5);
    record.second = field(low, 6, 11);
    record.milliseconds = field(low, 10, 17);
    record.day = field(low, 5, 27);
    record.month = field(high, 4, 0);
    record.year = field(high, 16, 4);
    record.dayOfWeek = field(high, 3, 20);
    return record;
}

bool IsLeapYear(int32_t year)
{
    // This test comes first because the century test below would reject 2000. 1900 passes the test
    // for 4 and fails on 100.
    if (year % 400 == 0) return true;
    if (year % 4 != 0) return false;
    return year % 100 != 0;
}
