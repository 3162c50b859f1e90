/*
 * Supplies the choice page with the team's liveries and lets it read and change the livery of the
 * current car. The base class drives it: the ids from CollectOwned come back one by one to
 * FillButton, and later to Wear as the focus moves. The class keeps no state of its own; the
 * focused and remembered liveries live in the base.
 */
#include "game/careerpages/CareerPaintPatternController.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

Widgets::DataView::DynamicMenuBarNewDataView* CareerPaintPatternController::GetMenuBar() const
{
    return FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
}

std::vector<ZUN::CObjectId> CareerPaintPatternController::CollectOwned() const
{
    std::vector<ZUN::CObjectId> owned;
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    // Walks the database by index, which gives the order the base class promises; a missing module
    // yields an empty list.
    for (size_t i = 0; buyable && i < DB::GetCareerLiveryCount(); ++i) {
        const DB::CareerLivery* livery = DB::GetCareerLivery(i);
        if (livery && buyable->IsBought(ICareerBuyableItemsModule::kLivery, livery->GetId()))
            owned.push_back(livery->GetId());
    }
    return owned;
}

void CareerPaintPatternController::FillButton(Widgets::DataView::ButtonNewObject& button,
                                              const ZUN::CObjectId& item) const
{
    const DB::CareerLivery* livery = DB::FindCareerLivery(item);
    TextLib::TextEntry text("BALOON_CAREER_EDIT_CARS_LIVERY_LIST", 0);
    if (livery) text.SetParamEntry(u"LIVERY_NAME", livery->m_Name);
    button.Text.Set(text);
    button.Description.Set(TextLib::TextEntry("SCROLL_BAR_CAREER_EDIT_CARS_LIVERY_LIST", 0));
    // The picture comes from the livery's own record, unlike the colour page, where all rows name
    // one image.
    button.Image.Set(livery ? livery->m_szIcon.c_str() : "");
}

ZUN::CObjectId CareerPaintPatternController::GetWorn() const
{
    const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    return cars ? cars->GetLivery() : ZUN::CObjectId();
}

// A new livery may have another number of paints, which is why the hub counts its entries again on
// each activation.
void CareerPaintPatternController::Wear(const ZUN::CObjectId& item)
{
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    if (cars && !item.IsEmpty()) cars->SetLivery(item);
}
