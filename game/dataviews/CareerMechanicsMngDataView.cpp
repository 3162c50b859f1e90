// The mechanics hiring page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerMechanicsMngDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerMechanicsMngDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerMechanicsMngDataView");
    return kId;
}

// The four arrow pictures start as null pointers, before the body registers them, so no arrow is
// named until a change in level is worked out. The other properties start with their own defaults.
CareerMechanicsMngDataView::CareerMechanicsMngDataView()
    : ImgDeltaOverallLevel(nullptr), ImgDeltaResearchLevel(nullptr), ImgDeltaDevelopmentLevel(nullptr),
      ImgDeltaAbilityLevel(nullptr)
{
    RegisterProperty("Team", &Team);
    RegisterProperty("ImgDeltaOverallLevel", &ImgDeltaOverallLevel);
    RegisterProperty("ImgDeltaResearchLevel", &ImgDeltaResearchLevel);
    RegisterProperty("ImgDeltaDevelopmentLevel", &ImgDeltaDevelopmentLevel);
    RegisterProperty("ImgDeltaAbilityLevel", &ImgDeltaAbilityLevel);
    // CurrentMechanic and NewMechanic share the CareerMechanic model, so both sides of the
    // comparison offer the same fields. Only the current one has a visibility flag, because the
    // slot may be empty.
    RegisterProperty("CurrentMechanic", &CurrentMechanic);
    RegisterProperty("CurrentMechanicVisible", &CurrentMechanicVisible);
    RegisterProperty("NewMechanic", &NewMechanic);
    RegisterProperty("NewMechanicSalary", &NewMechanicSalary);
    RegisterProperty("NewMechanicSalaryColor", &NewMechanicSalaryColor);
    RegisterProperty("NewsTxtVisible", &NewsTxtVisible);
    RegisterProperty("NewsTxt", &NewsTxt);
}

} // namespace DataView
