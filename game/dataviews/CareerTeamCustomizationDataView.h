// What the team customisation page shows: the team's name, its racing number and its
// number plate as the player edits them.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerTeamCustomizationDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerTeamCustomizationDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Number;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarPlate;
};

} // namespace DataView
