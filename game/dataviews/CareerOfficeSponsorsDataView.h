// What the office's sponsor negotiation page shows of the focused sponsor: its name, its
// popularity with the team, how many weeks the negotiation takes (or the PR it asks while
// locked), its picture, whether it is locked or already under way, whether it gives the
// rally fans' awards, and how many negotiation slots are free.
#pragma once

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// One sponsor of the list.
class CareerOfficeSponsorInfo : public Widgets::DataView::IModel {
public:
    CareerOfficeSponsorInfo();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Duration;
    Widgets::DataView::WrappedProperty<const char*> Image;
    Widgets::DataView::WrappedProperty<bool> IsLocked;
    Widgets::DataView::WrappedProperty<bool> HasAtLeastBegun;
    Widgets::DataView::WrappedProperty<bool> HasRallyFansAwards;
};

class CareerOfficeSponsorsDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerOfficeSponsorsDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<CareerOfficeSponsorInfo> Sponsor;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> FreeSlots;
};

} // namespace DataView
