// What the career calendar shows of the focused entry: the event panel, the rally panel
// (one of the two shown at a time) and the month grid.
#pragma once
#include "game/dataviews/CareerCalendarModels.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedDataViewProperty.h"

namespace DataView {

class CareerCalendarDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerCalendarDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<CareerCalendarEventInfo> EventInfo;
    Widgets::DataView::WrappedDataViewProperty<CareerCalendarInfo> Info;
    Widgets::DataView::WrappedDataViewProperty<CareerCalendar> Calendar;
};

} // namespace DataView
