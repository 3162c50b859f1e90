// The process id and the local clock over POSIX.
#include "platform/engine/SystemInfo.h"

#include <ctime>
#include <unistd.h>

namespace ZUN {

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    time->wYear = uint16_t(local.tm_year + 1900);
    time->wMonth = uint16_t(local.tm_mon + 1);
    time->wDayOfWeek = uint16_t(local.tm_wday);
    time->wDay = uint16_t(local.tm_mday);
    time->wHour = uint16_t(local.tm_hour);
    time->wMinute = uint16_t(local.tm_min);
    time->wSecond = uint16_t(local.tm_sec > 59 ? 59 : local.tm_sec); // a leap second shows as :59
    time->wMilliseconds = uint16_t(now.tv_nsec / 1000000);
}

uint32_t GetCurrentProcessId() { return uint32_t(::getpid()); }

} // namespace ZUN
