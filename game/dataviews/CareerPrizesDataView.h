// What the prizes page shows of the prize on screen: which panel (a car, a paint or livery,
// a team contract, a race programme or event, a staff member or slot), its texts and
// pictures, the animation the prize plays ("TypeOfAnim": 0 programme or event, 1 paint or
// livery, 2 staff or slot, 3 contract, 4 car, 5 before the first prize; each change starts
// the prize's animation), the confirm prompt, the reason the prize was won and whether
// the arrows may browse on.
#pragma once
#include <cstdint>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerPrizesDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerPrizesDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> Quick;
    Widgets::DataView::WrappedProperty<bool> Last;
    Widgets::DataView::WrappedProperty<bool> CarVisible;
    Widgets::DataView::WrappedProperty<bool> ColorVisible;
    Widgets::DataView::WrappedProperty<bool> ContractVisible;
    Widgets::DataView::WrappedProperty<bool> ProgramVisible;
    Widgets::DataView::WrappedProperty<bool> IconInNewEventMode;
    Widgets::DataView::WrappedProperty<bool> StaffVisible;
    Widgets::DataView::WrappedProperty<bool> StaffLongDescriptionVisible;
    Widgets::DataView::WrappedProperty<bool> StaffShortDescriptionVisible;
    Widgets::DataView::WrappedProperty<bool> StaffDollarVisible;
    Widgets::DataView::WrappedProperty<bool> StaffEmployVisible;
    Widgets::DataView::WrappedProperty<bool> StaffMechVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarName;
    Widgets::DataView::WrappedProperty<const char*> CarBrand;
    Widgets::DataView::WrappedProperty<const char*> CarBig;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ContractName;
    Widgets::DataView::WrappedProperty<const char*> ContractBrand;
    Widgets::DataView::WrappedProperty<const char*> ContractIcon;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StaffNum;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StaffDescription;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ColorName;
    Widgets::DataView::WrappedProperty<const char*> ColorIcon;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramDesc;
    Widgets::DataView::WrappedProperty<const char*> ProgramIcon;
    Widgets::DataView::WrappedProperty<uint32_t> TypeOfAnim;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SubTitle;
    Widgets::DataView::WrappedProperty<bool> ShowConfirm;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ConfirmLabel;
    Widgets::DataView::WrappedProperty<bool> ReasonVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Reason;
    Widgets::DataView::WrappedProperty<bool> LeftBlocked;
    Widgets::DataView::WrappedProperty<bool> RightBlocked;
};

} // namespace DataView
