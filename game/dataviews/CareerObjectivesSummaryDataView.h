// The part the current-objectives page and the race-result rewards page show alike, first
// in both: whether the event is a championship, the championship's, rally's and stage's
// objectives, and the sponsors' pictures.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerObjectivesSummaryDataView : public GlobalDataView {
public:
    CareerObjectivesSummaryDataView();

    Widgets::DataView::WrappedProperty<bool> ChampEnabled;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ChampDesc;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyDesc;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StageDesc;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage1;
    Widgets::DataView::WrappedProperty<const char*> SideSponsorImage;
};

} // namespace DataView
