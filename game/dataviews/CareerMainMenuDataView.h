// What the career's main menu shows of the running career: the season, the reputation
// level and completion, the current car's maker and tyre maker, the current event with its
// rally and programme, and whether the event panel is up.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerMainMenuDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerMainMenuDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SeasonName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ReputationNumber;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CareerCompletion;
    Widgets::DataView::WrappedProperty<const char*> TyreImage;
    Widgets::DataView::WrappedProperty<const char*> TyreSponsor;
    Widgets::DataView::WrappedProperty<const char*> CarBrandImage;
    Widgets::DataView::WrappedProperty<bool> ShowBrand;
    Widgets::DataView::WrappedProperty<bool> ShowTyres;
    Widgets::DataView::WrappedProperty<bool> ShowSponsors;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> MainSponsorName;
    Widgets::DataView::WrappedProperty<const char*> SideSponsorImage;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideSponsorName;
    Widgets::DataView::WrappedProperty<bool> EventMovVisible;
    Widgets::DataView::WrappedProperty<const char*> EventFlag;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramName;
    Widgets::DataView::WrappedProperty<bool> ResearchesVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ResearchesTitle;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ResearchesTitleNew;
};

} // namespace DataView
