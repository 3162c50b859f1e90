// The operations on a custom calendar's records: one rally's row (which rally, its stages
// and the order they run in) and the championship's thirteen rows with the rallies that may
// be chosen for them. The championship calendar page and the rally calendar page share
// them; they read the database and write only the record they are given.
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
struct Championship;
}

namespace Calendar {

// The rows of a championship calendar, and the stage rows of one rally.
inline constexpr int32_t kRallyRows = 13;
inline constexpr int32_t kStageRows = 7;
// The fewest rallies a championship runs.
inline constexpr int32_t kFewestRallies = 4;
// The stage-number choice that runs every stage of each rally.
inline constexpr int32_t kAllStages = 7;

// The id and the rally card (empty for a rally the database lacks).
void SetRally(DataView::RallyCalendarItem& item, const ZUN::CObjectId& rally);
// The rally's stages, in its order, each with its place's icon; nothing for an unknown rally.
void FillAvailableStages(DataView::RallyCalendarItem& item);
// The rally in its official order: its stages, StageCount its stage count (at most seven),
// row r running stage r and the rows past the last stage its last stage, and whether it has
// a super special stage. Nothing for an unknown rally.
void SetFromRally(DataView::RallyCalendarItem& item, const ZUN::CObjectId& rally);
// The whole row taken from another one (the stage list and the card with it).
void CopyItem(DataView::RallyCalendarItem& to, const DataView::RallyCalendarItem& from);

// The stage-number choices: 3, 4, 5 and 6 with their number as text, then 7 with the text
// "CALENDAR_SEL_MAX"; NumberStages 7.
void InitStageNumbers(DataView::CalendarSelection& calendar);
// Every rally of the database's available-rally list, in that order.
void FillAvailableRallies(DataView::CalendarSelection& calendar);
// The available rallies again; row i their rally i (the last one for the rows past them),
// each in its official order; NumRallies 0; every stage of each rally.
void BuildDefaultCalendar(DataView::CalendarSelection& calendar);
// NumberStages 7 and each row's StageCount its rally's stage count.
void UseAllStages(DataView::CalendarSelection& calendar);
// NumberStages and each row's StageCount the count.
void UseStageCount(DataView::CalendarSelection& calendar, int32_t count);
// The calendar's super special stage choice, copied into every row.
void SetUseSuperSpecialStage(DataView::CalendarSelection& calendar, bool use);
// The rows of a saved calendar: each row's rally (its card again), its stage order, count,
// place and super special stage choice, and its rally's stages read again (none for a
// rally the database lacks).
void RestoreRows(DataView::CalendarSelection& calendar, const DataView::CalendarSelection& saved);
// The place among the available rallies of that rally; -1 when it is not one of them.
int32_t AvailableIndexOf(const DataView::CalendarSelection& calendar, const ZUN::CObjectId& rally);
// The championship's calendar: its number of rallies, row i its rally i in the official
// order with the smaller of NumberStages and the rally's stage count as StageCount. A
// rally of the championship that is not available leaves its row as it was; without any
// available rally the calendar runs none.
void SetOfficial(DataView::CalendarSelection& calendar, const DB::Championship& championship);
// Whether the calendar runs the championship's rallies, in its order and number.
bool IsOfficial(const DataView::CalendarSelection& calendar, const DB::Championship* championship);
// Row k (0 to NumRallies - 1) swaps its whole content with a row drawn by the C library's
// generator (modulo 13, drawn again while it is k), then its stages are shuffled with the
// same generator. Nothing while NumRallies is 0.
void Randomize(DataView::CalendarSelection& calendar);
// The stage ids a row runs, in order: StageCount of them (at most seven), the empty id for
// a stage index past the rally's stages.
void CollectStages(const DataView::RallyCalendarItem& item, ZUN::CGrowableArray<ZUN::CObjectId>& out);

} // namespace Calendar
