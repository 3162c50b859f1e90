/*
 * Builds and edits calendar rows that refer to rallies by id and to stages by index. SetFromRally
 * makes a full row and is used for both the default and the official calendar; the other functions
 * then change counts, order or flags in place. CustomStages holds indices into the row's
 * AvailableStages, and CollectStages turns the first StageCount of them back into ids. RallyIndex
 * likewise is a place in AvailableRallies, so that list has to be filled before rows are set from
 * it.
 */
#include "game/menu/controllers/CalendarOperations.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace Calendar {

namespace {

// Caps the count at the seven stage rows, so a rally with nine stages gives 7; an unknown rally
// gives 0.
int32_t RallyStageCount(const ZUN::CObjectId& rally)
{
    const DB::Rally* record = DB::FindRally(rally);
    return record ? int32_t(std::min<size_t>(record->m_aStage.Count(), size_t(kStageRows))) : 0;
}

bool HasSuperSpecialStage(const DB::Rally& rally)
{
    for (const ZUN::CObjectId& stage : rally.m_aStage)
        if (DB::IsTrackSuperSpecialStage(stage)) return true;
    return false;
}

} // namespace

// The id must not refer into item.Rally, because that card is reset before the id is used to fill
// it.
void SetRally(DataView::RallyCalendarItem& item, const ZUN::CObjectId& rally)
{
    item.RallyId = rally;
    item.Rally = DataView::Rally();
    DataViewFiller().FillRally(item.Rally, rally, false, 0);
}

// The list is not capped at seven, and entry n is the rally's stage n, which is what CustomStages
// indexes. An unknown rally returns before the clear, so the list it had remains.
void FillAvailableStages(DataView::RallyCalendarItem& item)
{
    const DB::Rally* record = DB::FindRally(item.RallyId);
    if (!record) return;
    const DataViewFiller filler;
    ZUN::CGrowableArray<DataView::Stage>& list = item.AvailableStages.Stage;
    list.Clear();
    for (size_t n = 0; n < record->m_aStage.Count(); ++n) {
        DataView::Stage* stage = list.EmplaceBack();
        if (!stage) break;
        filler.FillStageById(*stage, record->m_aStage[n]);
        stage->Icon = DataViewFiller::StageIconAt(n);
    }
}

void SetFromRally(DataView::RallyCalendarItem& item, const ZUN::CObjectId& rally)
{
    const DB::Rally* record = DB::FindRally(rally);
    if (!record) return;
    // Sets RallyId, which FillAvailableStages reads on the next line, so the two calls cannot
    // change places.
    SetRally(item, rally);
    FillAvailableStages(item);
    item.StageCount = RallyStageCount(rally);
    item.UseSuperSpecialStage = HasSuperSpecialStage(*record);
    // A rally of five stages gets 0, 1, 2, 3, 4, 4, 4, so the rows past the end still name a real
    // stage if StageCount is raised later. With no stages each row gets 0.
    for (int32_t r = 0; r < kStageRows; ++r)
        item.CustomStages[r] = uint32_t(r < item.StageCount ? r : std::max(item.StageCount - 1, 0));
}

void CopyItem(DataView::RallyCalendarItem& to, const DataView::RallyCalendarItem& from)
{
    if (&to != &from) to = from;
}

void InitStageNumbers(DataView::CalendarSelection& calendar)
{
    ZUN::CGrowableArray<DataView::Option>& options = calendar.StageNumberText.Option;
    options.Clear();
    for (int32_t value = 3; value <= kAllStages; ++value) {
        DataView::Option* option = options.EmplaceBack();
        if (!option) break;
        option->Value = ZUN::GVariant::FromInt(value);
        // The values 3 to 7 sort as 0 to 4.
        option->SortIndex = value - 3;
        if (value == kAllStages) option->Name.SetFromName("CALENDAR_SEL_MAX", 0);
        else option->Name.SetNumber(value);
    }
    calendar.NumberStages = kAllStages;
}

void FillAvailableRallies(DataView::CalendarSelection& calendar)
{
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    DB::GetAvailableRallyIds(ids);
    const DataViewFiller filler;
    calendar.AvailableRallies.Rally.Clear();
    for (const ZUN::CObjectId& id : ids) {
        DataView::Rally rally;
        // A rally the filler rejects is skipped, while a failed append ends the loop.
        if (filler.FillRally(rally, id, false, 0) && !calendar.AvailableRallies.Rally.PushBack(rally)) break;
    }
}

void BuildDefaultCalendar(DataView::CalendarSelection& calendar)
{
    calendar.NumRallies = 0;
    FillAvailableRallies(calendar);
    const int32_t available = int32_t(calendar.AvailableRallies.Rally.Count());
    for (int32_t i = 0; i < kRallyRows; ++i) {
        DataView::RallyCalendarItem& item = calendar.CustomRallies.Rally[i];
        item = DataView::RallyCalendarItem();
        if (available == 0) continue;
        // With ten available rallies, rows 10 to 12 all take index 9.
        const int32_t a = std::min(i, available - 1);
        SetFromRally(item, calendar.AvailableRallies.Rally[size_t(a)].Key);
        item.RallyIndex = a;
    }
    UseAllStages(calendar);
}

void UseAllStages(DataView::CalendarSelection& calendar)
{
    calendar.NumberStages = kAllStages;
    for (DataView::RallyCalendarItem& item : calendar.CustomRallies.Rally) item.StageCount = RallyStageCount(item.RallyId);
}

// The count is not limited to what each rally has, and CustomStages is left alone; rows made by
// SetFromRally repeat their last stage there.
void UseStageCount(DataView::CalendarSelection& calendar, int32_t count)
{
    calendar.NumberStages = count;
    for (DataView::RallyCalendarItem& item : calendar.CustomRallies.Rally) item.StageCount = count;
}

void SetUseSuperSpecialStage(DataView::CalendarSelection& calendar, bool use)
{
    for (DataView::RallyCalendarItem& item : calendar.CustomRallies.Rally) item.UseSuperSpecialStage = use;
}

// The two calendars must be different objects, since each row is reset before the saved one is
// read.
void RestoreRows(DataView::CalendarSelection& calendar, const DataView::CalendarSelection& saved)
{
    for (int32_t i = 0; i < kRallyRows; ++i) {
        const DataView::RallyCalendarItem& from = saved.CustomRallies.Rally[i];
        DataView::RallyCalendarItem& to = calendar.CustomRallies.Rally[i];
        to = DataView::RallyCalendarItem();
        SetRally(to, from.RallyId);
        to.RallyIndex = from.RallyIndex;
        to.UseSuperSpecialStage = from.UseSuperSpecialStage;
        to.StageCount = from.StageCount;
        for (int32_t r = 0; r < kStageRows; ++r) to.CustomStages[r] = from.CustomStages[r];
        FillAvailableStages(to);
    }
}

int32_t AvailableIndexOf(const DataView::CalendarSelection& calendar, const ZUN::CObjectId& rally)
{
    for (size_t i = 0; i < calendar.AvailableRallies.Rally.Count(); ++i)
        if (calendar.AvailableRallies.Rally[i].Key.IsEqual(rally)) return int32_t(i);
    return -1;
}

// Reads NumberStages, so that choice has to be made beforehand: with 4 chosen, a rally of six
// stages runs 4 and one of three runs 3.
void SetOfficial(DataView::CalendarSelection& calendar, const DB::Championship& championship)
{
    // Without any rally to choose the calendar stays empty.
    const int32_t count = calendar.AvailableRallies.Rally.Count() == 0
                              ? 0
                              : int32_t(std::min<size_t>(championship.m_aRally.Count(), size_t(kRallyRows)));
    calendar.NumRallies = count;
    for (int32_t i = 0; i < count; ++i) {
        const ZUN::CObjectId& rally = championship.m_aRally[size_t(i)];
        const int32_t index = AvailableIndexOf(calendar, rally);
        // The skipped row still counts in NumRallies.
        if (index < 0) continue;
        DataView::RallyCalendarItem& item = calendar.CustomRallies.Rally[i];
        SetFromRally(item, rally);
        item.RallyIndex = index;
        item.StageCount = std::min(calendar.NumberStages, RallyStageCount(rally));
    }
}

// Compares the rallies' places among the available ones; stage order, stage counts and the super
// special stage choice play no part.
bool IsOfficial(const DataView::CalendarSelection& calendar, const DB::Championship* championship)
{
    if (!championship || size_t(calendar.NumRallies) != championship->m_aRally.Count()) return false;
    for (int32_t i = 0; i < calendar.NumRallies && i < kRallyRows; ++i)
        if (calendar.CustomRallies.Rally[i].RallyIndex != AvailableIndexOf(calendar, championship->m_aRally[size_t(i)]))
            return false;
    return true;
}

void Randomize(DataView::CalendarSelection& calendar)
{
    const int32_t rows = std::min(calendar.NumRallies, kRallyRows);
    for (int32_t k = 0; k < rows; ++k) {
        // Draws from all thirteen rows, not just the running ones, so a rally from beyond
        // NumRallies can come into the calendar.
        int32_t r = std::rand() % kRallyRows;
        while (r == k) r = std::rand() % kRallyRows;
        std::swap(calendar.CustomRallies.Rally[k], calendar.CustomRallies.Rally[r]);
        DataView::RallyCalendarItem& item = calendar.CustomRallies.Rally[k];
        const int32_t count = std::min(item.StageCount, kStageRows);
        // Shuffles only the first count entries, leaving the later ones in place. With a count of
        // 0 the loop does not run, so the modulo never divides by zero.
        for (int32_t i = 0; i < count; ++i) std::swap(item.CustomStages[i], item.CustomStages[std::rand() % count]);
    }
}

void CollectStages(const DataView::RallyCalendarItem& item, ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    out.Clear();
    const size_t available = item.AvailableStages.Stage.Count();
    const int32_t count = std::clamp(item.StageCount, 0, kStageRows);
    for (int32_t r = 0; r < count; ++r) {
        const uint32_t index = item.CustomStages[r];
        // An empty id is added instead of skipping the row, so that later stages keep their
        // positions in the result.
        out.PushBack(index < available ? item.AvailableStages.Stage[index].Key : ZUN::CObjectId());
    }
}

} // namespace Calendar
