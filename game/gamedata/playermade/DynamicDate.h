// A saved calendar date: the career's current date and the date of its last daily
// calculation, and the day counts the career pages show.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace GameData {

class DynamicDate {
public:
    uint8_t m_ucDay = 0;
    uint8_t m_ucMonth = 0;
    uint16_t m_usYear = 0;

    DynamicDate& Assign(const DynamicDate& other)
    {
        *this = other;
        return *this;
    }
    DynamicDate& Clear() { return Set(0, 0, 0); }
    DynamicDate& Set(uint8_t day, uint8_t month, uint16_t year)
    {
        m_ucDay = day;
        m_ucMonth = month;
        m_usYear = year;
        return *this;
    }
    // Days from 1 January of `year` to this date, 1 January counting as day 1; years from
    // `year` up to the year before this date's add their whole length.
    uint64_t GetDaysSince(int32_t year) const;
    // Strictly later: year, then month, then day decide.
    bool IsLaterThan(const DynamicDate& other) const;


    ZUN_METADATA_DECLARE(DynamicDate);
};

} // namespace GameData
