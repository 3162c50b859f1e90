// What the current-objectives page shows of the event being run: the objectives of the
// signed sponsors (the championship's, the rally's, the stage's) and their pictures.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerCurrObjDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerCurrObjDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> ChampEnabled;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ChampDesc;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyDesc;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StageDesc;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage1;
    Widgets::DataView::WrappedProperty<const char*> SideSponsorImage;
};

} // namespace DataView
