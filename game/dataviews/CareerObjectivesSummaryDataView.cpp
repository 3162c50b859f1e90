/*
 * Registers the seven shared objective and sponsor properties in a base constructor, which C++
 * runs before a derived page's own body, so they precede the page's additions.
 */
#include "game/dataviews/CareerObjectivesSummaryDataView.h"

namespace DataView {

CareerObjectivesSummaryDataView::CareerObjectivesSummaryDataView()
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
