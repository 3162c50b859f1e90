// The rows the career calendar binds: a day cell of the month grid, a flag of the event
// panel (one per rally, with its stage count), a stage line of the rally panel, and the
// three records they sit in: the month grid, the event panel and the rally panel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// A day cell: its number, drawn plain or lit, with or without the icon of the event there.
class CareerCalendarItem : public Widgets::DataView::IModel {
public:
    // The cell's drawing: plain, lit (the selected entry's days, with its icon) or marked
    // (another entry's days: plain with that entry's icon).
    enum DayState : int32_t { kPlain = 0, kLit = 1, kMarked = 2 };
    CareerCalendarItem();
    // "Normal", "HighLight" and "VisibleIcon" for that state; any other leaves all three off.
    void SetDayState(int32_t state);

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Number;
    Widgets::DataView::WrappedProperty<bool> Normal;
    Widgets::DataView::WrappedProperty<bool> HighLight;
    Widgets::DataView::WrappedProperty<bool> VisibleIcon;
    Widgets::DataView::WrappedProperty<const char*> Icon;
    Widgets::DataView::WrappedProperty<bool> Visible;
};

// A rally's flag on the event panel, with the rally's stage count beside it.
class CareerCalendarFlag : public Widgets::DataView::IModel {
public:
    CareerCalendarFlag();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Number;
    Widgets::DataView::WrappedProperty<bool> NumberVisible;
    Widgets::DataView::WrappedProperty<const char*> Image;
};

// A stage's name on the rally panel.
class CareerCalendarStage : public Widgets::DataView::IModel {
public:
    CareerCalendarStage();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Text;
};

// The month of the selected entry, 35 day cells.
class CareerCalendar : public Widgets::DataView::IModel {
public:
    static constexpr size_t kDays = 35;
    CareerCalendar();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Month;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerCalendarItem> Days;
};

// The event panel: the event's name, picture, difficulty, the car it asks, the best result
// the player has had in it, whether it is locked, and a flag per rally (16 at most).
class CareerCalendarEventInfo : public Widgets::DataView::IModel {
public:
    static constexpr size_t kFlags = 16;
    CareerCalendarEventInfo();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventName;
    Widgets::DataView::WrappedProperty<uint32_t> Difficulty;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> DifficultyText;
    Widgets::DataView::WrappedProperty<const char*> Image;
    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EligibleCarName;
    Widgets::DataView::WrappedProperty<const char*> EligibleCarImage;
    Widgets::DataView::WrappedProperty<bool> EligibleCarIsASingleCar;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> BetterResult;
    Widgets::DataView::WrappedProperty<bool> Locked;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerCalendarFlag> Flags;
};

// The rally panel: the rally's (or tournament's) name, picture, difficulty, description and
// its stages (7 lines at most).
class CareerCalendarInfo : public Widgets::DataView::IModel {
public:
    static constexpr size_t kStages = 7;
    CareerCalendarInfo();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventName;
    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<uint32_t> Difficulty;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> DifficultyText;
    Widgets::DataView::WrappedProperty<const char*> Image;
    Widgets::DataView::WrappedProperty<const char*> CarBrand;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Description;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerCalendarStage> Stages;
};

} // namespace DataView
