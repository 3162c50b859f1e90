// What the garage's mechanics hiring page shows: the racing team's garage levels as they
// would be with the focused candidate, an arrow per level for the change, the mechanic now
// in the slot and the candidate with the salary (red when the money does not cover it),
// and the note that more contracts come with more reputation.
#pragma once
#include "game/dataviews/CareerGarageTeamProperties.h"
#include "game/dataviews/CareerTeamMemberModels.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Math.h"

namespace DataView {

class CareerMechanicsMngDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerMechanicsMngDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<CareerGarageTeamProperties> Team;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaOverallLevel;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaResearchLevel;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaDevelopmentLevel;
    Widgets::DataView::WrappedProperty<const char*> ImgDeltaAbilityLevel;
    Widgets::DataView::WrappedDataViewProperty<CareerMechanic> CurrentMechanic;
    Widgets::DataView::WrappedProperty<bool> CurrentMechanicVisible;
    Widgets::DataView::WrappedDataViewProperty<CareerMechanic> NewMechanic;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> NewMechanicSalary;
    Widgets::DataView::WrappedProperty<ZUN::GVector4> NewMechanicSalaryColor;
    Widgets::DataView::WrappedProperty<bool> NewsTxtVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> NewsTxt;
};

} // namespace DataView
