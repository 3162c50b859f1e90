// The properties of the car shop's catalogue by name.
#include "game/dataviews/CareerShopCarDataView.h"

namespace DataView {

// This constructor runs once for each of the two catalogue pages, so both offer the same names and
// are told apart only by the outer property that holds them. It sets no values: Visible too is
// left at its default, where the colour catalogue sets its pages' visibility on construction.
CareerShopCarDataView::MovShopCarData::MovShopCarData()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("CategoryImg", &CategoryImg);
    RegisterProperty("AccelerationValue", &AccelerationValue);
    RegisterProperty("HandlingValue", &HandlingValue);
    RegisterProperty("OverallValue", &OverallValue);
    RegisterProperty("SpeedValue", &SpeedValue);
    RegisterProperty("CarBrandBigImg", &CarBrandBigImg);
    RegisterProperty("CatalogTitle", &CatalogTitle);
    RegisterProperty("CarName", &CarName);
    RegisterProperty("Price", &Price);
    RegisterProperty("ShowPrice", &ShowPrice);
    RegisterProperty("NumOfPage", &NumOfPage);
    RegisterProperty("IsLocked", &IsLocked);
    RegisterProperty("UnlockCondition", &UnlockCondition);
    RegisterProperty("CarBigImg", &CarBigImg);
    RegisterProperty("NoCredits", &NoCredits);
    RegisterProperty("NoCreditsText", &NoCreditsText);
}

const ZUN::CObjectId& CareerShopCarDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerShopCarDataView");
    return kId;
}

CareerShopCarDataView::CareerShopCarDataView()
{
    // The price of the first page is thus reached through MovInfo1 and then Price, that of the
    // second through MovInfo2 and Price.
    RegisterProperty("MovInfo1", &MovInfo1);
    RegisterProperty("MovInfo2", &MovInfo2);
}

} // namespace DataView
