// The team customisation page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerTeamCustomizationDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerTeamCustomizationDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerTeamCustomizationDataView");
    return kId;
}

CareerTeamCustomizationDataView::CareerTeamCustomizationDataView()
{
    RegisterProperty("Name", &Name);
    RegisterProperty("Number", &Number);
    RegisterProperty("CarPlate", &CarPlate);
}

} // namespace DataView
