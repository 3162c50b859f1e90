// One event row of the race programme page: its number and name, what it holds (the
// rallies or the tournament), the car and maker it asks, its category, whether it is
// locked and the best place the player has had in it.
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerRaceProgramEvent : public Widgets::DataView::IModel {
public:
    CareerRaceProgramEvent();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventNum;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Category;
    Widgets::DataView::WrappedProperty<const char*> CarBrand;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EventInfo;
    Widgets::DataView::WrappedProperty<bool> CarBrandInfoVisible;
    Widgets::DataView::WrappedProperty<bool> CarBrandInfoNotVisible;
    Widgets::DataView::WrappedProperty<bool> Locked;
    Widgets::DataView::WrappedProperty<bool> NotLocked;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> BestResult;
};

} // namespace DataView
