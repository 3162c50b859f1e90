// A programme's event row by the names the programme movie binds, in the order it binds them.
#include "game/dataviews/CareerRaceProgramEvent.h"

namespace DataView {

CareerRaceProgramEvent::CareerRaceProgramEvent() : CarBrand(nullptr)
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("EventName", &EventName);
    RegisterProperty("EventNum", &EventNum);
    RegisterProperty("CarName", &CarName);
    RegisterProperty("Category", &Category);
    RegisterProperty("CarBrand", &CarBrand);
    RegisterProperty("EventInfo", &EventInfo);
    RegisterProperty("CarBrandInfoVisible", &CarBrandInfoVisible);
    RegisterProperty("CarBrandInfoNotVisible", &CarBrandInfoNotVisible);
    RegisterProperty("Locked", &Locked);
    RegisterProperty("NotLocked", &NotLocked);
    RegisterProperty("BestResult", &BestResult);
}

} // namespace DataView
