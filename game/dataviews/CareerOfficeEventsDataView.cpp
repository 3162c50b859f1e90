// The event negotiation page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerOfficeEventsDataView.h"

namespace DataView {

// Both picture pointers are null until an event is filled in.
CareerOfficeEventInfo::CareerOfficeEventInfo() : EligibleCarImage(nullptr), Image(nullptr)
{
    RegisterProperty("Name", &Name);
    RegisterProperty("EligibleCarName", &EligibleCarName);
    RegisterProperty("EligibleCarImage", &EligibleCarImage);
    // Tells the page how to read the car fields: true with one eligible car, shown by name and
    // maker; false with a whole category, shown by its picture.
    RegisterProperty("EligibleCarIsASingleCar", &EligibleCarIsASingleCar);
    RegisterProperty("Description", &Description);
    RegisterProperty("Duration", &Duration);
    RegisterProperty("Image", &Image);
    RegisterProperty("Difficulty", &Difficulty);
    RegisterProperty("IsLocked", &IsLocked);
    RegisterProperty("HasAtLeastBegun", &HasAtLeastBegun);
}

const ZUN::CObjectId& CareerOfficeEventsDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerOfficeEventsDataView");
    return kId;
}

CareerOfficeEventsDataView::CareerOfficeEventsDataView()
{
    // A single nested model rather than an array: it describes the focused event only. FreeSlots
    // stays outside it because the count does not belong to one event.
    RegisterProperty("Event", &Event);
    RegisterProperty("FreeSlots", &FreeSlots);
}

} // namespace DataView
