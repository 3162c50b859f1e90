// What the operating system tells the game about its process and the local clock: the
// process id (part of fresh random seeds) and the local date and time (save stamps).
#pragma once
#include <cstdint>

namespace ZUN {

// The local calendar time, laid out as the game reads it.
struct SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth;     // 1 = January
    uint16_t wDayOfWeek; // 0 = Sunday
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* time);
uint32_t GetCurrentProcessId();

} // namespace ZUN
