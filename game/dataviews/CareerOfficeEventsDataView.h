// What the office's event negotiation page shows of the focused event: its name, the car
// it is raced with (one eligible car by name and maker, else the category's picture), its
// description, how many weeks the negotiation takes, its picture and difficulty, whether it
// is still locked or already under way, and how many negotiation slots are free.
#pragma once
#include <cstdint>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// One event of the list.
class CareerOfficeEventInfo : public Widgets::DataView::IModel {
public:
    CareerOfficeEventInfo();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EligibleCarName;
    Widgets::DataView::WrappedProperty<const char*> EligibleCarImage;
    Widgets::DataView::WrappedProperty<bool> EligibleCarIsASingleCar;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Duration;
    Widgets::DataView::WrappedProperty<const char*> Image;
    Widgets::DataView::WrappedProperty<uint32_t> Difficulty;
    Widgets::DataView::WrappedProperty<bool> IsLocked;
    Widgets::DataView::WrappedProperty<bool> HasAtLeastBegun;
};

class CareerOfficeEventsDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerOfficeEventsDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<CareerOfficeEventInfo> Event;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> FreeSlots;
};

} // namespace DataView
