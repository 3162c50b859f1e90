// The office page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerOfficeDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerOfficeDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerOfficeDataView");
    return kId;
}

CareerOfficeDataView::CareerOfficeDataView()
{
    RegisterProperty("IsMech", &IsMech);
    RegisterProperty("Team", &Team);
    RegisterProperty("TeamManager", &TeamManager);
    RegisterProperty("Staff", &Staff);
    RegisterProperty("Negotiations", &Negotiations);
    RegisterProperty("NewsVisible", &NewsVisible);
    Staff.Resize(kPreallocatedSlots);
    Negotiations.Resize(kPreallocatedSlots);
}

} // namespace DataView
