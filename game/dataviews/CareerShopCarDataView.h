// The car shop's catalogue: two pages of the catalogue, the car on view ("MovInfo1") and the
// one a page turn leads to ("MovInfo2"), each with its ratings, pictures, price or why it
// cannot be bought, and its page number.
#pragma once
#include <cstdint>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerShopCarDataView : public GlobalDataView {
public:
    class MovShopCarData : public Widgets::DataView::IModel {
    public:
        MovShopCarData();
        Widgets::DataView::WrappedProperty<bool> Visible;
        Widgets::DataView::WrappedProperty<const char*> CategoryImg;
        Widgets::DataView::WrappedProperty<uint32_t> AccelerationValue;
        Widgets::DataView::WrappedProperty<uint32_t> HandlingValue;
        Widgets::DataView::WrappedProperty<uint32_t> OverallValue;
        Widgets::DataView::WrappedProperty<uint32_t> SpeedValue;
        Widgets::DataView::WrappedProperty<const char*> CarBrandBigImg;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> CatalogTitle;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarName;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Price;
        Widgets::DataView::WrappedProperty<bool> ShowPrice;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> NumOfPage;
        Widgets::DataView::WrappedProperty<bool> IsLocked;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> UnlockCondition;
        Widgets::DataView::WrappedProperty<const char*> CarBigImg;
        Widgets::DataView::WrappedProperty<bool> NoCredits;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> NoCreditsText;
    };

    static const ZUN::CObjectId& ClassId();
    CareerShopCarDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewProperty<MovShopCarData> MovInfo1;
    Widgets::DataView::WrappedDataViewProperty<MovShopCarData> MovInfo2;
};

} // namespace DataView
