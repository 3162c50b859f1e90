// What the garage hub shows of the running career: the team's levels, the chief engineer,
// the mechanic slots and the garage's research slots, and whether its news box is up.
#pragma once
#include <cstddef>

#include "game/dataviews/CareerGarageResearch.h"
#include "game/dataviews/CareerGarageTeamProperties.h"
#include "game/dataviews/CareerTeamMemberModels.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerGarageDataView : public GlobalDataView {
public:
    // The research slots the page has room for.
    static constexpr size_t kResearchRows = 4;
    // The mechanic slots the page has room for.
    static constexpr size_t kMechanicRows = 4;
    static const ZUN::CObjectId& ClassId();
    CareerGarageDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<CareerGarageTeamProperties> Team;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerGarageResearch> Researches;
    Widgets::DataView::WrappedDataViewProperty<CareerTeamMember> ChiefEngineer;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerDynamicTeamMember> Mechanics;
    Widgets::DataView::WrappedProperty<bool> NewsVisible;
};

} // namespace DataView
