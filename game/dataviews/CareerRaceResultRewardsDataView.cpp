// The properties of the race-result rewards page's data view by name, in the order the
// page binds them (after the objectives summary's).
#include "game/dataviews/CareerRaceResultRewardsDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerRaceResultRewardsDataView::ClassId()
{
    // The id is built on the first call and the same object is returned from then on, so callers
    // may keep the reference for the rest of the run.
    static const ZUN::CObjectId kId("CareerRaceResultRewardsDataView");
    return kId;
}

// The base constructor runs before this body, so the objectives summary's properties are
// registered ahead of the ones below. The members are already constructed by then, which makes
// their addresses valid to pass on.
CareerRaceResultRewardsDataView::CareerRaceResultRewardsDataView()
{
    RegisterProperty("RallyLogo", &RallyLogo);
    RegisterProperty("CupGoldVisible", &CupGoldVisible);
    RegisterProperty("CupSilverVisible", &CupSilverVisible);
    RegisterProperty("CupBronzeVisible", &CupBronzeVisible);
    RegisterProperty("MainChampOutcomeP", &MainChampOutcomeP);
    RegisterProperty("MainChampOutcome", &MainChampOutcome);
    RegisterProperty("MainRallyOutcome", &MainRallyOutcome);
    RegisterProperty("FailMainChampOutcome", &FailMainChampOutcome);
    RegisterProperty("MainSSSOutcome", &MainSSSOutcome);
    RegisterProperty("SideStageOutcome", &SideStageOutcome);
    RegisterProperty("RallyPosition", &RallyPosition);
    RegisterProperty("ChampCredits", &ChampCredits);
    RegisterProperty("ChampReputation", &ChampReputation);
    RegisterProperty("RallyCredits", &RallyCredits);
    RegisterProperty("RallyReputation", &RallyReputation);
    RegisterProperty("StageCredits", &StageCredits);
    RegisterProperty("StageReputation", &StageReputation);
    RegisterProperty("Credits", &Credits);
    RegisterProperty("Reputation", &Reputation);
    RegisterProperty("PercentBar", &PercentBar);
    RegisterProperty("RepLev", &RepLev);
    // A nested record of plain integers beside the formatted texts above: ChampCredits holds the
    // text of an amount, iChampCredits inside this record its number.
    RegisterProperty("Values", &Values);
}

} // namespace DataView
