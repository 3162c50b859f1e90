// The palmares page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerOfficePalmaresDataView.h"

namespace DataView {

// One row of results. The cups and the place are separate flags, and nothing here makes them
// exclusive: a third place is meant to set BronzeCup, a fifth PositionVisible and Position.
CareerRaceProgramEventPalmares::CareerRaceProgramEventPalmares()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("EventName", &EventName);
    RegisterProperty("BronzeCup", &BronzeCup);
    RegisterProperty("SilverCup", &SilverCup);
    RegisterProperty("GoldCup", &GoldCup);
    RegisterProperty("PositionVisible", &PositionVisible);
    RegisterProperty("Position", &Position);
}

const ZUN::CObjectId& CareerOfficePalmaresDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerOfficePalmaresDataView");
    return kId;
}

CareerOfficePalmaresDataView::CareerOfficePalmaresDataView() : ProgramInfoImage(nullptr)
{
    RegisterProperty("ProgramInfoLockVisible", &ProgramInfoLockVisible);
    RegisterProperty("ProgramInfoImage", &ProgramInfoImage);
    RegisterProperty("ProgramInfoNum", &ProgramInfoNum);
    RegisterProperty("ProgramInfoName", &ProgramInfoName);
    RegisterProperty("ProgramInfoDescription", &ProgramInfoDescription);
    RegisterProperty("ProgramResultsTitle", &ProgramResultsTitle);
    RegisterProperty("Events", &Events);
    // Seven rows exist before any result is written. With three finished events, four rows are
    // left over, and each row's own Visible flag is there to tell them apart.
    Events.Resize(kPreallocatedEvents);
}

} // namespace DataView
