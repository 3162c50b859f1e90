// What the race programme page shows of the focused programme: its icon, preview, name and
// description (its unlock condition while locked), whether it is locked, its number in the
// list, and a row for each of its first seven events.
#pragma once
#include <cstddef>

#include "game/dataviews/CareerRaceProgramEvent.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"

namespace DataView {

class CareerRaceProgramDataView : public GlobalDataView {
public:
    static constexpr size_t kEvents = 7;
    static const ZUN::CObjectId& ClassId();
    CareerRaceProgramDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<const char*> Icon;
    Widgets::DataView::WrappedProperty<const char*> Preview;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Description;
    Widgets::DataView::WrappedProperty<bool> Locked;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramNumber;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerRaceProgramEvent> Events;
};

} // namespace DataView
