// What the sponsor selection page shows: the two sponsor lists its switches step through,
// the entry each switch shows, and the highlighted sponsors' pictures, levels and the
// objectives they would set for the coming event with what each pays.
#pragma once
#include "game/dataviews/CareerSponsorDataView.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerSponsorSelectDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerSponsorSelectDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> ChampEnabled;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage;
    Widgets::DataView::WrappedProperty<const char*> SideSponsorImage;
    Widgets::DataView::WrappedProperty<bool> B1Focus;
    Widgets::DataView::WrappedProperty<bool> B2Focus;
    Widgets::DataView::WrappedProperty<bool> ShowSpecialSponsorInfo;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> MainLvl;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideLvl;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main1Cred;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main2Cred;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main1Rep;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main2Rep;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main1Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main2Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideDescription;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideCred;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideRep;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerSponsorDataView> MainSponsors;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerSponsorDataView> SideSponsors;
    Widgets::DataView::WrappedProperty<int32_t> SetMainIdx;
    Widgets::DataView::WrappedProperty<int32_t> SetSideIdx;
};

} // namespace DataView
