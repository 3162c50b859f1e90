// The properties of the prizes page's data view by name, in the order the page binds them.
#include "game/dataviews/CareerPrizesDataView.h"

namespace DataView {

// Later calls return the object made by the first, so references to it stay valid while the
// program runs.
const ZUN::CObjectId& CareerPrizesDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerPrizesDataView");
    return kId;
}

// One flat set of properties serves every kind of prize. Values of the previous prize stay until
// overwritten, so moving to another prize means updating the panel flags as well as the texts.
CareerPrizesDataView::CareerPrizesDataView()
{
    RegisterProperty("Quick", &Quick);
    RegisterProperty("Last", &Last);
    // Car, colour, contract, programme and staff each have their own flag, and setting one does
    // not clear the others here.
    RegisterProperty("CarVisible", &CarVisible);
    RegisterProperty("ColorVisible", &ColorVisible);
    RegisterProperty("ContractVisible", &ContractVisible);
    RegisterProperty("ProgramVisible", &ProgramVisible);
    RegisterProperty("IconInNewEventMode", &IconInNewEventMode);
    RegisterProperty("StaffVisible", &StaffVisible);
    // These five flags choose details inside the staff panel and are separate from StaffVisible,
    // which governs the panel itself.
    RegisterProperty("StaffLongDescriptionVisible", &StaffLongDescriptionVisible);
    RegisterProperty("StaffShortDescriptionVisible", &StaffShortDescriptionVisible);
    RegisterProperty("StaffDollarVisible", &StaffDollarVisible);
    RegisterProperty("StaffEmployVisible", &StaffEmployVisible);
    RegisterProperty("StaffMechVisible", &StaffMechVisible);
    RegisterProperty("CarName", &CarName);
    RegisterProperty("CarBrand", &CarBrand);
    RegisterProperty("CarBig", &CarBig);
    RegisterProperty("ContractName", &ContractName);
    RegisterProperty("ContractBrand", &ContractBrand);
    RegisterProperty("ContractIcon", &ContractIcon);
    RegisterProperty("StaffNum", &StaffNum);
    RegisterProperty("StaffDescription", &StaffDescription);
    RegisterProperty("ColorName", &ColorName);
    RegisterProperty("ColorIcon", &ColorIcon);
    RegisterProperty("ProgramName", &ProgramName);
    RegisterProperty("ProgramDesc", &ProgramDesc);
    RegisterProperty("ProgramIcon", &ProgramIcon);
    // The numbers do not follow the order of the panel flags: a car prize goes with CarVisible,
    // the first of them, but with animation 4, and a paint with ColorVisible and animation 1.
    RegisterProperty("TypeOfAnim", &TypeOfAnim);
    RegisterProperty("SubTitle", &SubTitle);
    RegisterProperty("ShowConfirm", &ShowConfirm);
    RegisterProperty("ConfirmLabel", &ConfirmLabel);
    RegisterProperty("ReasonVisible", &ReasonVisible);
    RegisterProperty("Reason", &Reason);
    // True means the arrow is stopped, the reverse of a "can scroll" flag.
    RegisterProperty("LeftBlocked", &LeftBlocked);
    RegisterProperty("RightBlocked", &RightBlocked);
}

} // namespace DataView
