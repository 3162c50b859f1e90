// What the career's information strip shows above the career pages: the player's and the
// team's names (the team's only while it is to be shown), the credits, the season, the
// career's date, the reputation level and the completion.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerInfoOverlayDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerInfoOverlayDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PlayerName;
    Widgets::DataView::WrappedProperty<bool> ShowTeam;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> TeamName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Credits;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Season;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Month;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Day;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Reputation;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CareerCompletion;
};

} // namespace DataView
