// Calendar arithmetic of the career's dates and their saved form.
#include "game/gamedata/playermade/DynamicDate.h"
#include "libs/genericlib/TimeUtils.h"

namespace GameData {

uint64_t DynamicDate::GetDaysSince(int32_t year) const
{
    static const uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    uint64_t days = m_ucDay;
    // Months beyond December count as December: the table has twelve entries.
    for (int32_t m = 1; m < m_ucMonth && m <= 12; ++m)
        days += (m == 2 && IsLeapYear(m_usYear)) ? 29 : kMonthDays[m - 1];
    for (int32_t y = year; y < int32_t(m_usYear); ++y) days += IsLeapYear(y) ? 366 : 365;
    return days;
}

bool DynamicDate::IsLaterThan(const DynamicDate& other) const
{
    if (m_usYear != other.m_usYear) return m_usYear > other.m_usYear;
    if (m_ucMonth != other.m_ucMonth) return m_ucMonth > other.m_ucMonth;
    return m_ucDay > other.m_ucDay;
}

ZUN_METADATA_DEFINE(DynamicDate, "DynamicDate")
{
    c.Member("Day", &DynamicDate::m_ucDay);
    c.Member("Month", &DynamicDate::m_ucMonth);
    c.Member("Year", &DynamicDate::m_usYear);
}

} // namespace GameData
