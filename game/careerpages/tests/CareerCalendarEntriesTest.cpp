// The career calendar's entries in date order and the month grid's day cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/careerpages/CareerCalendarEntries.h"

namespace career_calendar_entries_test {

using Entry = CareerCalendarEntries::Entry;

Entry Make(const char* rally, uint8_t day, uint8_t month, uint16_t year, uint32_t duration)
{
    Entry e;
    e.event = ZUN::CObjectId("EVENT");
    e.kind = ZUN::CObjectId("Rally");
    e.rally = ZUN::CObjectId(rally);
    e.day = day;
    e.month = month;
    e.year = year;
    e.duration = duration;
    return e;
}

std::vector<std::string> Order(const std::vector<Entry>& entries, const std::vector<const char*>& names)
{
    std::vector<std::string> out;
    for (const Entry& e : entries)
        for (const char* name : names)
            if (e.rally.EqualsName(name)) out.push_back(name);
    return out;
}

// A four-rally championship in programme order comes out by date; rallies of one date keep
// the programme's order, also when an earlier one is moved in front of them.
TEST(CareerCalendarEntries, EntriesComeByDateAndTiesKeepTheProgrammeOrder)
{
    const struct {
        const char* name;
        std::vector<Entry> programme;
        std::vector<std::string> expected;
    } cases[] = {
        {"four dates",
         {Make("R1", 12, 5, 2012, 3), Make("R2", 2, 3, 2012, 3), Make("R3", 20, 3, 2012, 3), Make("R4", 1, 1, 2013, 3)},
         {"R2", "R3", "R1", "R4"}},
        {"a tie behind an earlier one",
         {Make("R1", 9, 4, 2012, 3), Make("R2", 9, 4, 2012, 3), Make("R3", 1, 2, 2012, 3), Make("R4", 9, 4, 2012, 3)},
         {"R3", "R1", "R2", "R4"}},
        {"the year first", {Make("R1", 1, 1, 2013, 1), Make("R2", 31, 12, 2012, 1)}, {"R2", "R1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries = c.programme;
        CareerCalendarEntries::SortByDate(entries);
        EXPECT_EQ(Order(entries, {"R1", "R2", "R3", "R4"}), c.expected);
    }
}

TEST(CareerCalendarEntries, FebruaryHas29DaysInALeapYearOnly)
{
    const struct {
        uint32_t month, year, days;
    } cases[] = {{2, 2012, 29}, {2, 2013, 28}, {2, 2000, 29}, {2, 1900, 28}, {1, 2013, 31},
                 {4, 2013, 30}, {12, 2013, 31}, {0, 2013, 0},  {13, 2013, 0}};
    for (const auto& c : cases) EXPECT_EQ(CareerCalendarEntries::DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    // The grid shows as many cells as the month has days.
    const std::vector<Entry> leap{Make("R1", 10, 2, 2012, 2)};
    const std::vector<Entry> plain{Make("R1", 10, 2, 2013, 2)};
    size_t leapCells = 0, plainCells = 0;
    for (uint32_t cell = 1; cell <= CareerCalendarEntries::kGridCells; ++cell) {
        leapCells += CareerCalendarEntries::GetCellState(leap, 0, cell) != CareerCalendarEntries::kHidden;
        plainCells += CareerCalendarEntries::GetCellState(plain, 0, cell) != CareerCalendarEntries::kHidden;
    }
    EXPECT_EQ(leapCells, 29u);
    EXPECT_EQ(plainCells, 28u);
}

// A rally from 30 January for 4 days: January's grid lights the 30th and 31st; February's
// grid, for a rally later that month, marks the 1st and the 2nd.
TEST(CareerCalendarEntries, AnEntryRunningIntoTheNextMonthIsLitThenMarked)
{
    const std::vector<Entry> entries{Make("JAN", 30, 1, 2013, 4), Make("FEB", 10, 2, 2013, 3), Make("FEB2", 20, 2, 2013, 2)};
    using S = CareerCalendarEntries::CellState;
    const struct {
        size_t selected;
        uint32_t cell;
        S state;
    } cases[] = {
        {0, 29, S::kPlain}, {0, 30, S::kLit},   {0, 31, S::kLit},    {0, 32, S::kHidden}, {1, 1, S::kMarked},
        {1, 2, S::kMarked}, {1, 3, S::kPlain},  {1, 10, S::kLit},    {1, 12, S::kLit},    {1, 13, S::kPlain},
        {1, 20, S::kMarked}, {1, 21, S::kMarked}, {1, 22, S::kPlain}, {1, 29, S::kHidden}, {2, 1, S::kMarked},
        {2, 11, S::kMarked}, {2, 20, S::kLit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CareerCalendarEntries::GetCellState(entries, c.selected, c.cell), c.state)
            << "entry " << c.selected << " day " << c.cell;
    // The search backwards ends at an entry of another month: one of December before January
    // hides a January entry behind it.
    const std::vector<Entry> blocked{Make("JAN", 30, 1, 2013, 4), Make("DEC", 5, 12, 2012, 1), Make("FEB", 10, 2, 2013, 1)};
    EXPECT_EQ(CareerCalendarEntries::FindCoveringEntry(blocked, 2, 2, 1), CareerCalendarEntries::kNone);
    EXPECT_EQ(CareerCalendarEntries::GetCellState(entries, 3, 1), CareerCalendarEntries::kHidden) << "past the list";
}

} // namespace career_calendar_entries_test
