// The properties of the colour and livery shops' catalogue by name.
#include "game/dataviews/CareerShopColorDataView.h"

namespace DataView {

// Shared by both pages of the catalogue; a name added here appears under MovInfo1 and MovInfo2
// alike.
CareerShopColorDataView::MovShopColorData::MovShopColorData()
{
    RegisterProperty("MovVisibility", &MovVisibility);
    RegisterProperty("ColorName", &ColorName);
    RegisterProperty("CatalogTitle", &CatalogTitle);
    RegisterProperty("Price", &Price);
    RegisterProperty("ShowPrice", &ShowPrice);
    RegisterProperty("NumOfPage", &NumOfPage);
    RegisterProperty("ColorImg", &ColorImg);
    RegisterProperty("IsLocked", &IsLocked);
    RegisterProperty("UnlockCondition", &UnlockCondition);
    RegisterProperty("NoCredits", &NoCredits);
    RegisterProperty("NoCreditsText", &NoCreditsText);
}

const ZUN::CObjectId& CareerShopColorDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerShopColorDataView");
    return kId;
}

CareerShopColorDataView::CareerShopColorDataView()
{
    // Registered on the outer view and not in the page record, since it holds for both pages at
    // once.
    RegisterProperty("IsColorShop", &IsColorShop);
    RegisterProperty("MovInfo1", &MovInfo1);
    RegisterProperty("MovInfo2", &MovInfo2);
    // The two records are built by the same constructor and would start alike, so the difference
    // in visibility has to be set here, through the record inside each nested property.
    MovInfo1.GetRecord().MovVisibility.Set(true);
    MovInfo2.GetRecord().MovVisibility.Set(false);
}

} // namespace DataView
