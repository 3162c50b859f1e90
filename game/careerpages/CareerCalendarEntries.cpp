/*
 * Works on a plain list of dated entries and keeps no state of its own. GetCellState answers for
 * one grid cell and asks FindCoveringEntry about days outside the selected entry's own. That
 * search stops early at month changes, so the list must already have gone through SortByDate.
 */
#include "game/careerpages/CareerCalendarEntries.h"

#include <algorithm>

uint32_t CareerCalendarEntries::DaysInMonth(uint32_t month, uint32_t year)
{
    static constexpr uint32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Has to come before the table is read: month 0, an Entry's default, would wrap month - 1 to a
    // huge index.
    if (month < 1 || month > 12) return 0;
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void CareerCalendarEntries::SortByDate(std::vector<Entry>& entries)
{
    // A stable sort: an exchange sort that swaps a later, earlier entry into each place
    // would carry the entry it displaces past others of its own date.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.year != b.year) return a.year < b.year;
        if (a.month != b.month) return a.month < b.month;
        return a.day < b.day;
    });
}

size_t CareerCalendarEntries::FindCoveringEntry(const std::vector<Entry>& entries, size_t selected, uint32_t month,
                                                uint32_t day)
{
    // The end is exclusive: day 10 with duration 3 covers 10, 11 and 12, and duration 0 covers
    // nothing.
    const auto inMonth = [&](const Entry& e) { return e.month == month && e.day <= day && day < e.day + e.duration; };
    // A selection past the end becomes the list's size, so the backward loop sees every entry and
    // the forward one none.
    const size_t start = std::min(selected, entries.size());
    for (size_t i = start; i-- > 0;) {
        const Entry& e = entries[i];
        if (e.month == month) {
            if (inMonth(e)) return i;
        } else if (month > 1 && e.month == month - 1) {
            // The entry's last day counted on past its month's end: 30 January for 4 days gives
            // 33, which against 31 days covers 1 and 2 February.
            const uint32_t last = e.day + e.duration - 1;
            const uint32_t days = DaysInMonth(e.month, e.year);
            // The first test also keeps the unsigned last - days from wrapping when the entry ends
            // within its month.
            if (last > days && day <= last - days) return i;
        } else {
            break;
        }
    }
    // Starts at the selected entry itself, so its own days are found here too.
    for (size_t i = start; i < entries.size() && entries[i].month == month; ++i)
        if (inMonth(entries[i])) return i;
    return kNone;
}

CareerCalendarEntries::CellState CareerCalendarEntries::GetCellState(const std::vector<Entry>& entries, size_t selected,
                                                                     uint32_t cell)
{
    // Also catches kNone, the largest size_t.
    if (selected >= entries.size()) return kHidden;
    const Entry& chosen = entries[selected];
    if (cell < 1 || cell > DaysInMonth(chosen.month, chosen.year)) return kHidden;
    // Tested before the search, which would report the selected entry's own days as marked. It
    // also means lit wins where another entry overlaps.
    if (chosen.day <= cell && cell < chosen.day + chosen.duration) return kLit;
    return FindCoveringEntry(entries, selected, chosen.month, cell) == kNone ? kPlain : kMarked;
}
