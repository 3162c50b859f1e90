// The pre-race page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerPreRaceDataView.h"

namespace DataView {

// A function-local static, so the id is constructed when first asked for, whatever order the
// program's other statics are set up in.
const ZUN::CObjectId& CareerPreRaceDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerPreRaceDataView");
    return kId;
}

// Each const char* property of the view is listed here, in declaration order, which is the order
// C++ initialises them in. A new pointer property belongs in this list too, or it starts with
// whatever its wrapper's default gives.
CareerPreRaceDataView::CareerPreRaceDataView()
    : MainSponsorImage(nullptr), SideSponsorImage(nullptr), Category(nullptr), StageImage(nullptr), RallyMap0(nullptr),
      RallyMap1(nullptr), RallyMap2(nullptr), ElegImg(nullptr)
{
    // The bound name keeps the member's prefix, so a lookup by name has to spell it the same way.
    RegisterProperty("bQELProgram", &bQELProgram);
    RegisterProperty("EligCars", &EligCars);
    RegisterProperty("ChampEnabled", &ChampEnabled);
    RegisterProperty("MainSponsorTitle", &MainSponsorTitle);
    RegisterProperty("SideSponsorTitle", &SideSponsorTitle);
    RegisterProperty("MainSponsorImage", &MainSponsorImage);
    RegisterProperty("SideSponsorImage", &SideSponsorImage);
    RegisterProperty("MainSponsorName", &MainSponsorName);
    RegisterProperty("SideSponsorName", &SideSponsorName);
    RegisterProperty("MainLvl", &MainLvl);
    RegisterProperty("SideLvl", &SideLvl);
    RegisterProperty("Main1Cred", &Main1Cred);
    RegisterProperty("Main2Cred", &Main2Cred);
    RegisterProperty("Main1Rep", &Main1Rep);
    RegisterProperty("Main2Rep", &Main2Rep);
    RegisterProperty("Main1Description", &Main1Description);
    RegisterProperty("Main2Description", &Main2Description);
    // The side sponsor's description comes before its credits and reputation, whereas the main
    // sponsor's two descriptions follow theirs. Keep this when adding entries, since the page's
    // binding order depends on it.
    RegisterProperty("SideDescription", &SideDescription);
    RegisterProperty("SideCred", &SideCred);
    RegisterProperty("SideRep", &SideRep);
    RegisterProperty("BarDifficult", &BarDifficult);
    RegisterProperty("BarRating", &BarRating);
    RegisterProperty("Category", &Category);
    RegisterProperty("StageName", &StageName);
    RegisterProperty("StageImage", &StageImage);
    RegisterProperty("LengthM", &LengthM);
    RegisterProperty("RallyMap0", &RallyMap0);
    RegisterProperty("RallyMap1", &RallyMap1);
    RegisterProperty("RallyMap2", &RallyMap2);
    RegisterProperty("IsVehicle", &IsVehicle);
    RegisterProperty("CarName", &CarName);
    RegisterProperty("EleCarName", &EleCarName);
    RegisterProperty("ElegImg", &ElegImg);
}

} // namespace DataView
