// The calendar's rows by the names the calendar movie binds, in the order it binds them.
#include "game/dataviews/CareerCalendarModels.h"

namespace DataView {

// The icon pointer starts as null, so a cell has no picture until one is set.
CareerCalendarItem::CareerCalendarItem() : Icon(nullptr)
{
    RegisterProperty("Number", &Number);
    RegisterProperty("Normal", &Normal);
    RegisterProperty("HighLight", &HighLight);
    RegisterProperty("VisibleIcon", &VisibleIcon);
    RegisterProperty("Icon", &Icon);
    RegisterProperty("Visible", &Visible);
}

// Derives three switches from one state, so they cannot disagree. For kMarked (2), Normal and
// VisibleIcon become true and HighLight false; for 7, all three become false.
void CareerCalendarItem::SetDayState(int32_t state)
{
    Normal.Set(state == kPlain || state == kMarked);
    HighLight.Set(state == kLit);
    VisibleIcon.Set(state == kLit || state == kMarked);
    // Marked by hand after the values are set, so all three count as changed even when the new
    // state equals the old one.
    Normal.SetChanged(true);
    HighLight.SetChanged(true);
    VisibleIcon.SetChanged(true);
}

CareerCalendarFlag::CareerCalendarFlag() : Image(nullptr)
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Number", &Number);
    RegisterProperty("NumberVisible", &NumberVisible);
    RegisterProperty("Image", &Image);
}

CareerCalendarStage::CareerCalendarStage()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Text", &Text);
}

CareerCalendar::CareerCalendar()
{
    RegisterProperty("Month", &Month);
    RegisterProperty("Days", &Days);
    // The day cells are made here, so the grid has its 35 rows before a month is filled in.
    Days.Resize(kDays);
}

CareerCalendarEventInfo::CareerCalendarEventInfo() : Image(""), EligibleCarImage(nullptr)
{
    RegisterProperty("EventName", &EventName);
    RegisterProperty("Difficulty", &Difficulty);
    RegisterProperty("DifficultyText", &DifficultyText);
    RegisterProperty("Image", &Image);
    RegisterProperty("Visible", &Visible);
    RegisterProperty("EligibleCarName", &EligibleCarName);
    RegisterProperty("EligibleCarImage", &EligibleCarImage);
    RegisterProperty("EligibleCarIsASingleCar", &EligibleCarIsASingleCar);
    RegisterProperty("Description", &Description);
    RegisterProperty("BetterResult", &BetterResult);
    RegisterProperty("Locked", &Locked);
    RegisterProperty("Flags", &Flags);
    // All 16 rows exist from the start. Each has its own "Visible", so a shorter event can hide
    // the rest without resizing the list.
    Flags.Resize(kFlags);
}

// "Visible" is registered second here but fifth in the event panel, so the two lists are not
// interchangeable.
CareerCalendarInfo::CareerCalendarInfo() : Image(""), CarBrand(nullptr)
{
    RegisterProperty("EventName", &EventName);
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Difficulty", &Difficulty);
    RegisterProperty("DifficultyText", &DifficultyText);
    RegisterProperty("Image", &Image);
    RegisterProperty("CarBrand", &CarBrand);
    RegisterProperty("Description", &Description);
    RegisterProperty("Stages", &Stages);
    // Seven stage lines are made once, each with its own "Visible" like the flags.
    Stages.Resize(kStages);
}

} // namespace DataView
