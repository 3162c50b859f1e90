// The properties of CareerMainMenuDataView by name, in the order the page binds them.
#include "game/dataviews/CareerMainMenuDataView.h"

namespace DataView {

// The id is built on the first call and the same object is returned by reference from then on.
// GetClassId() forwards here, so the id got from the class and from an instance is one object.
const ZUN::CObjectId& CareerMainMenuDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerMainMenuDataView");
    return kId;
}

// Each name is a plain string that the compiler does not tie to the member beside it, so renaming
// a member leaves the bound name as it was.
CareerMainMenuDataView::CareerMainMenuDataView()
{
    RegisterProperty("SeasonName", &SeasonName);
    RegisterProperty("ReputationNumber", &ReputationNumber);
    RegisterProperty("CareerCompletion", &CareerCompletion);
    RegisterProperty("TyreImage", &TyreImage);
    // Held as a const char* like the pictures around it, unlike MainSponsorName and
    // SideSponsorName, which are text entries.
    RegisterProperty("TyreSponsor", &TyreSponsor);
    RegisterProperty("CarBrandImage", &CarBrandImage);
    // These three flags are separate from the pictures and names they go with; whoever fills the
    // view sets both.
    RegisterProperty("ShowBrand", &ShowBrand);
    RegisterProperty("ShowTyres", &ShowTyres);
    RegisterProperty("ShowSponsors", &ShowSponsors);
    RegisterProperty("MainSponsorImage", &MainSponsorImage);
    RegisterProperty("MainSponsorName", &MainSponsorName);
    RegisterProperty("SideSponsorImage", &SideSponsorImage);
    RegisterProperty("SideSponsorName", &SideSponsorName);
    RegisterProperty("EventMovVisible", &EventMovVisible);
    RegisterProperty("EventFlag", &EventFlag);
    RegisterProperty("EventName", &EventName);
    RegisterProperty("RallyName", &RallyName);
    RegisterProperty("ProgramName", &ProgramName);
    RegisterProperty("ResearchesVisible", &ResearchesVisible);
    RegisterProperty("ResearchesTitle", &ResearchesTitle);
    RegisterProperty("ResearchesTitleNew", &ResearchesTitleNew);
}

} // namespace DataView
