/*
 * Registers the rewards amounts as 32-bit integers under their own names, for the rewards view to
 * expose as one nested record. The names starting with "i" pair with that view's texts,
 * iRallyCredits with RallyCredits for instance, while myCredits has no text beside it there.
 */
#include "game/dataviews/CareerRaceResultRewardsInternalDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerRaceResultRewardsInternalDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerRaceResultRewardsInternalDataView");
    return kId;
}

CareerRaceResultRewardsInternalDataView::CareerRaceResultRewardsInternalDataView()
{
    RegisterProperty("iChampCredits", &iChampCredits);
    RegisterProperty("iChampReputation", &iChampReputation);
    RegisterProperty("iRallyCredits", &iRallyCredits);
    RegisterProperty("iRallyReputation", &iRallyReputation);
    RegisterProperty("iStageCredits", &iStageCredits);
    RegisterProperty("iStageReputation", &iStageReputation);
    RegisterProperty("iCredits", &iCredits);
    RegisterProperty("iReputation", &iReputation);
    RegisterProperty("myCredits", &myCredits);
}

} // namespace DataView
