// The properties of the sponsor selection page's data view by name, in the order the page
// binds them.
#include "game/dataviews/CareerSponsorSelectDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerSponsorSelectDataView::ClassId()
{
    // Built once, on the first call, and shared by every view of this class.
    static const ZUN::CObjectId kId("CareerSponsorSelectDataView");
    return kId;
}

CareerSponsorSelectDataView::CareerSponsorSelectDataView()
{
    RegisterProperty("ChampEnabled", &ChampEnabled);
    RegisterProperty("MainSponsorImage", &MainSponsorImage);
    RegisterProperty("SideSponsorImage", &SideSponsorImage);
    RegisterProperty("B1Focus", &B1Focus);
    RegisterProperty("B2Focus", &B2Focus);
    RegisterProperty("ShowSpecialSponsorInfo", &ShowSpecialSponsorInfo);
    RegisterProperty("MainLvl", &MainLvl);
    RegisterProperty("SideLvl", &SideLvl);
    // The main sponsor has two sets of credits, reputation and description, numbered 1 and 2,
    // while the side sponsor has a single set without a number.
    RegisterProperty("Main1Cred", &Main1Cred);
    RegisterProperty("Main2Cred", &Main2Cred);
    RegisterProperty("Main1Rep", &Main1Rep);
    RegisterProperty("Main2Rep", &Main2Rep);
    RegisterProperty("Main1Description", &Main1Description);
    RegisterProperty("Main2Description", &Main2Description);
    RegisterProperty("SideDescription", &SideDescription);
    RegisterProperty("SideCred", &SideCred);
    RegisterProperty("SideRep", &SideRep);
    // Neither list is given a size here, unlike the views with a fixed number of rows, so the code
    // that fills the page decides how many sponsors each one holds.
    RegisterProperty("MainSponsors", &MainSponsors);
    RegisterProperty("SideSponsors", &SideSponsors);
    // The position in each list is a property of its own, so the main and side switches can be set
    // independently.
    RegisterProperty("SetMainIdx", &SetMainIdx);
    RegisterProperty("SetSideIdx", &SetSideIdx);
}

} // namespace DataView
