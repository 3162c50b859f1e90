// The colour and livery shops' catalogue: two pages, the item on view ("MovInfo1", shown at
// creation) and the one a page turn leads to ("MovInfo2", hidden at creation), each with its
// name, picture, price or why it cannot be bought, and its page number.
#pragma once

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerShopColorDataView : public GlobalDataView {
public:
    class MovShopColorData : public Widgets::DataView::IModel {
    public:
        MovShopColorData();
        Widgets::DataView::WrappedProperty<bool> MovVisibility;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> ColorName;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> CatalogTitle;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Price;
        Widgets::DataView::WrappedProperty<bool> ShowPrice;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> NumOfPage;
        Widgets::DataView::WrappedProperty<const char*> ColorImg;
        Widgets::DataView::WrappedProperty<bool> IsLocked;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> UnlockCondition;
        Widgets::DataView::WrappedProperty<bool> NoCredits;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> NoCreditsText;
    };

    static const ZUN::CObjectId& ClassId();
    CareerShopColorDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> IsColorShop;
    Widgets::DataView::WrappedDataViewProperty<MovShopColorData> MovInfo1;
    Widgets::DataView::WrappedDataViewProperty<MovShopColorData> MovInfo2;
};

} // namespace DataView
