// The programme page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerRaceProgramDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerRaceProgramDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerRaceProgramDataView");
    return kId;
}

CareerRaceProgramDataView::CareerRaceProgramDataView() : Icon(nullptr), Preview(nullptr)
{
    RegisterProperty("Icon", &Icon);
    RegisterProperty("Preview", &Preview);
    RegisterProperty("Name", &Name);
    RegisterProperty("Description", &Description);
    RegisterProperty("Locked", &Locked);
    RegisterProperty("ProgramNumber", &ProgramNumber);
    RegisterProperty("Events", &Events);
    Events.Resize(kEvents);
}

} // namespace DataView
