// The properties of the garage hub's data view by name, with its research slots made.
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
    Researches.Resize(kResearchRows);
    Researches.SetChanged(false);
}

} // namespace DataView
