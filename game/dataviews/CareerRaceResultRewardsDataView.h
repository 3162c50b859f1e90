// What the race-result rewards page shows after a career event: the objectives of the
// championship, rally and stage with their outcomes, what each row paid, the finishing
// position, the cup, the reputation bar and level, and the amounts as numbers ("Values").
#pragma once
#include <cstdint>

#include "game/dataviews/CareerRaceResultRewardsInternalDataView.h"
#include "game/dataviews/CareerObjectivesSummaryDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerRaceResultRewardsDataView : public CareerObjectivesSummaryDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerRaceResultRewardsDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<const char*> RallyLogo;
    Widgets::DataView::WrappedProperty<bool> CupGoldVisible;
    Widgets::DataView::WrappedProperty<bool> CupSilverVisible;
    Widgets::DataView::WrappedProperty<bool> CupBronzeVisible;
    Widgets::DataView::WrappedProperty<bool> MainChampOutcomeP;
    Widgets::DataView::WrappedProperty<bool> MainChampOutcome;
    Widgets::DataView::WrappedProperty<bool> MainRallyOutcome;
    Widgets::DataView::WrappedProperty<bool> FailMainChampOutcome;
    Widgets::DataView::WrappedProperty<bool> MainSSSOutcome;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideStageOutcome;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyPosition;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ChampCredits;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ChampReputation;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyCredits;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyReputation;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StageCredits;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StageReputation;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Credits;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Reputation;
    Widgets::DataView::WrappedProperty<int32_t> PercentBar;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RepLev;
    Widgets::DataView::WrappedDataViewProperty<CareerRaceResultRewardsInternalDataView> Values;
};

} // namespace DataView
