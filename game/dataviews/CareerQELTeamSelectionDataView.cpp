// The championship team page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerQELTeamSelectionDataView.h"

namespace DataView {

// A team starts visible, with zero reputation and respect and no pictures, so a row that has no
// team to show needs Visible cleared explicitly.
CareerQELTeam::CareerQELTeam() : Visible(true), Reputation(0), Respect(0), Logo(nullptr), BrandLogo(nullptr)
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Name", &Name);
    // Reputation and Respect are each held twice, as a number and as text; setting one does not
    // update the other here.
    RegisterProperty("Reputation", &Reputation);
    RegisterProperty("ReputationText", &ReputationText);
    RegisterProperty("Respect", &Respect);
    RegisterProperty("RespectText", &RespectText);
    RegisterProperty("New", &New);
    RegisterProperty("Locked", &Locked);
    RegisterProperty("Used", &Used);
    RegisterProperty("Logo", &Logo);
    RegisterProperty("BrandLogo", &BrandLogo);
}

const ZUN::CObjectId& CareerQELTeamSelectionDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerQELTeamSelectionDataView");
    return kId;
}

CareerQELTeamSelectionDataView::CareerQELTeamSelectionDataView()
{
    RegisterProperty("TeamInfo", &TeamInfo);
    // True means scrolling is possible on that side.
    RegisterProperty("CanScrollLeft", &CanScrollLeft);
    RegisterProperty("CanScrollRight", &CanScrollRight);
    // Gives the list its full page of rows at construction, so filling a page writes into existing
    // rows.
    TeamInfo.Resize(kTeamsPerPage);
}

} // namespace DataView
