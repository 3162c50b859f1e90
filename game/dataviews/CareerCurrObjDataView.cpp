// The properties of the current-objectives page's data view by name, in the order the page
// binds them.
#include "game/dataviews/CareerCurrObjDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerCurrObjDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerCurrObjDataView");
    return kId;
}

CareerCurrObjDataView::CareerCurrObjDataView()
{
    RegisterProperty("ChampEnabled", &ChampEnabled);
    RegisterProperty("ChampDesc", &ChampDesc);
    RegisterProperty("RallyDesc", &RallyDesc);
    RegisterProperty("StageDesc", &StageDesc);
    RegisterProperty("MainSponsorImage", &MainSponsorImage);
    RegisterProperty("MainSponsorImage1", &MainSponsorImage1);
    RegisterProperty("SideSponsorImage", &SideSponsorImage);
}

} // namespace DataView
