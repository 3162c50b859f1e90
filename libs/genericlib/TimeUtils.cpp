// High-resolution timing, tick ratios and the local date and time.
#include "libs/genericlib/TimeUtils.h"

#include "platform/engine/SystemInfo.h"
#include "platform/engine/Threads.h"

namespace {

int64_t KeptFrequency()
{
    static const int64_t frequency = [] {
        int64_t f = 0;
        if (!ZUN::QueryPerformanceFrequency(&f) || f <= 0) f = 1000000; // never divide by zero
        return f;
    }();
    return frequency;
}

} // namespace

long double Int64Ratio(int64_t a, int64_t b) { return static_cast<long double>(a) / static_cast<long double>(b); }

void InitPerformanceFrequency() { KeptFrequency(); }

int64_t GetTimeMicroseconds()
{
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
