// The properties of CareerInfoOverlayDataView by name, in the order the strip binds them.
#include "game/dataviews/CareerInfoOverlayDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerInfoOverlayDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerInfoOverlayDataView");
    return kId;
}

CareerInfoOverlayDataView::CareerInfoOverlayDataView()
{
    RegisterProperty("PlayerName", &PlayerName);
    RegisterProperty("ShowTeam", &ShowTeam);
    RegisterProperty("TeamName", &TeamName);
    RegisterProperty("Credits", &Credits);
    RegisterProperty("Season", &Season);
    RegisterProperty("Month", &Month);
    RegisterProperty("Day", &Day);
    RegisterProperty("Reputation", &Reputation);
    RegisterProperty("CareerCompletion", &CareerCompletion);
}

} // namespace DataView
