// The sponsor negotiation page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerOfficeSponsorsDataView.h"

namespace DataView {

// Image is the only raw pointer in the model, so it alone needs an explicit null.
CareerOfficeSponsorInfo::CareerOfficeSponsorInfo() : Image(nullptr)
{
    RegisterProperty("Name", &Name);
    RegisterProperty("Description", &Description);
    // One text with two meanings: the weeks the negotiation takes, or the PR asked while IsLocked
    // is set. Change the two together.
    RegisterProperty("Duration", &Duration);
    RegisterProperty("Image", &Image);
    RegisterProperty("IsLocked", &IsLocked);
    RegisterProperty("HasAtLeastBegun", &HasAtLeastBegun);
    RegisterProperty("HasRallyFansAwards", &HasRallyFansAwards);
}

const ZUN::CObjectId& CareerOfficeSponsorsDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerOfficeSponsorsDataView");
    return kId;
}

CareerOfficeSponsorsDataView::CareerOfficeSponsorsDataView()
{
    // The focused sponsor is one nested model, while the free slot count belongs to the page.
    RegisterProperty("Sponsor", &Sponsor);
    RegisterProperty("FreeSlots", &FreeSlots);
}

} // namespace DataView
