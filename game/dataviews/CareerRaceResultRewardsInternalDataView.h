// The amounts of the race-result rewards page as numbers, which its view counts up: each
// row's credits and reputation, the finishing position's, and the player's credits before
// the rewards.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerRaceResultRewardsInternalDataView : public Widgets::DataView::IModel {
public:
    static const ZUN::CObjectId& ClassId();
    CareerRaceResultRewardsInternalDataView();
    virtual const ZUN::CObjectId& GetClassId() const { return ClassId(); }

    Widgets::DataView::WrappedProperty<int32_t> iChampCredits;
    Widgets::DataView::WrappedProperty<int32_t> iChampReputation;
    Widgets::DataView::WrappedProperty<int32_t> iRallyCredits;
    Widgets::DataView::WrappedProperty<int32_t> iRallyReputation;
    Widgets::DataView::WrappedProperty<int32_t> iStageCredits;
    Widgets::DataView::WrappedProperty<int32_t> iStageReputation;
    Widgets::DataView::WrappedProperty<int32_t> iCredits;
    Widgets::DataView::WrappedProperty<int32_t> iReputation;
    Widgets::DataView::WrappedProperty<int32_t> myCredits;
};

} // namespace DataView
