// What the staff hiring page shows: the racing team's office levels as they would be with
// the focused candidate, an arrow per level for the change, the person now in the slot and
// the candidate with the salary (red when the money does not cover it), and the note that
// more contracts come with more reputation.
#pragma once
#include "game/dataviews/CareerTeamMemberModels.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Math.h"

namespace DataView {

class CareerStaffMngDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerStaffMngDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<CareerOfficeTeamProperties> Team;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaOverallLevel;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaPRLevel;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaNegotiationLevel;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaEfficiencyLevel;
    Widgets::DataView::WrappedDataViewProperty<CareerStaffMember> CurrentStaffMember;
    Widgets::DataView::WrappedProperty<bool> CurrentStaffMemberVisible;
    Widgets::DataView::WrappedDataViewProperty<CareerStaffMember> NewStaffMember;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> NewStaffMemberSalary;
    Widgets::DataView::WrappedProperty<ZUN::GVector4> NewStaffMemberSalaryColor;
    Widgets::DataView::WrappedProperty<bool> NewsTxtVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> NewsTxt;
};

} // namespace DataView
