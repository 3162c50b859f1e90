// The properties of the garage hub's data view by name, with its research and mechanic
// slots made.
#include "game/dataviews/CareerGarageDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerGarageDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerGarageDataView");
    return kId;
}

CareerGarageDataView::CareerGarageDataView()
{
    RegisterProperty("Team", &Team);
    RegisterProperty("Researches", &Researches);
    RegisterProperty("NewsVisible", &NewsVisible);
    RegisterProperty("ChiefEngineer", &ChiefEngineer);
    RegisterProperty("Mechanics", &Mechanics);
    Researches.Resize(kResearchRows);
    Researches.SetChanged(false);
    Mechanics.Resize(kMechanicRows);
    Mechanics.SetChanged(false);
}

} // namespace DataView
