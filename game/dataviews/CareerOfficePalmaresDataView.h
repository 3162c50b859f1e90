// What the palmares page shows of one race programme: whether it is still locked, its
// picture, number, name and description, the title of the results, and a row per event the
// career has finished in it (the cup of a podium place, else the place).
#pragma once
#include <cstddef>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// One finished event of the programme.
class CareerRaceProgramEventPalmares : public Widgets::DataView::IModel {
public:
    CareerRaceProgramEventPalmares();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventName;
    Widgets::DataView::WrappedProperty<bool> BronzeCup;
    Widgets::DataView::WrappedProperty<bool> SilverCup;
    Widgets::DataView::WrappedProperty<bool> GoldCup;
    Widgets::DataView::WrappedProperty<bool> PositionVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Position;
};

class CareerOfficePalmaresDataView : public GlobalDataView {
public:
    // Rows the page holds from the start.
    static constexpr size_t kPreallocatedEvents = 7;
    static const ZUN::CObjectId& ClassId();
    CareerOfficePalmaresDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> ProgramInfoLockVisible;
    Widgets::DataView::WrappedProperty<const char*> ProgramInfoImage;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramInfoNum;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramInfoName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramInfoDescription;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgramResultsTitle;
    Widgets::DataView::WrappedDataViewArrayProperty<CareerRaceProgramEventPalmares> Events;
};

} // namespace DataView
