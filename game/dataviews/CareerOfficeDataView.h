// What the career office page shows: the racing team's office levels, the team manager, the
// staff slots and the negotiation slots, and whether anything unlocked is still marked new.
// "IsMech" is false here: the same layout serves the garage's mechanics.
#pragma once
#include <cstddef>

#include "game/dataviews/CareerTeamMemberModels.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerOfficeDataView : public GlobalDataView {
public:
    // Rows each list holds from the start.
    static constexpr size_t kPreallocatedSlots = 4;
    static const ZUN::CObjectId& ClassId();
    CareerOfficeDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> IsMech;
    Widgets::DataView::WrappedDataViewProperty<CareerOfficeTeamProperties> Team;
    Widgets::DataView::WrappedDataViewProperty<CareerStaffMember> TeamManager;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerDynamicTeamMember> Staff;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerOfficeNegotiation> Negotiations;
    Widgets::DataView::WrappedProperty<bool> NewsVisible;
};

} // namespace DataView
