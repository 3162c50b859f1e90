// The career calendar's entries and its month grid: one entry per rally or tournament of the
// current race programme, in date order, and for the selected entry the state of each day
// cell of its month (its own days lit, days another entry covers marked).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CareerCalendarEntries {
public:
    struct Entry {
        ZUN::CObjectId event;
        // "Rally" or "Tournament".
        ZUN::CObjectId kind;
        // The rally, or the tournament.
        ZUN::CObjectId rally;
        bool current = false;
        uint8_t day = 0;
        uint8_t month = 0; // 1 to 12
        uint16_t year = 0;
        uint32_t duration = 0; // days
        bool lengthChoice = false;
        bool locked = false;
    };
    // A day cell's state: plain, lit (the selected entry's days) or marked (another entry's).
    enum CellState : int32_t { kPlain = 0, kLit = 1, kMarked = 2, kHidden = -1 };
    // Cells of the month grid.
    static constexpr size_t kGridCells = 35;
    static constexpr size_t kNone = size_t(-1);

    // Days of the month (1 to 12) in that year; February has 29 in a leap year (divisible
    // by 400, or by 4 and not by 100). 0 for a month out of range.
    static uint32_t DaysInMonth(uint32_t month, uint32_t year);
    // Earliest first by year, month, day; entries of one date keep their programme order.
    static void SortByDate(std::vector<Entry>& entries);
    // The entry covering day `day` of month `month` for the grid of the selected entry: the
    // entries before it, nearest first, of that month or running on from the month before
    // (the search ends at the first of another month), then the entries from it on while
    // they are of that month. kNone when none covers the day; the year is not compared.
    static size_t FindCoveringEntry(const std::vector<Entry>& entries, size_t selected, uint32_t month, uint32_t day);
    // The state of cell `cell` (1 to 35) of the selected entry's month: hidden past the
    // month's days, lit on the entry's own days, marked on another entry's, else plain.
    static CellState GetCellState(const std::vector<Entry>& entries, size_t selected, uint32_t cell);
};
