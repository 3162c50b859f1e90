// The calendar's panels and month grid by name, in the order the page binds them.
#include "game/dataviews/CareerCalendarDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerCalendarDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerCalendarDataView");
    return kId;
}

CareerCalendarDataView::CareerCalendarDataView()
{
    RegisterProperty("EventInfo", &EventInfo);
    RegisterProperty("Info", &Info);
    RegisterProperty("Calendar", &Calendar);
}

} // namespace DataView
