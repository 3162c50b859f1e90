/*
 * Supplies the choice page with the team's colours and directs its reads and writes to one of
 * three colour slots of the current car. OnActivate settles the slot from the page's parameter
 * before the base class runs, because the base calls GetWorn and Wear, and both compare
 * m_oColorType with the known slot ids. The list of colours does not depend on the slot.
 */
#include "game/careerpages/CareerPaintColorController.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/careerpages/CareerColourSwatch.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicTransformedMenuBarNewDataView.h"

namespace {

// Shared by GetWorn and Wear, so that a slot is read and written under the same id.
const ZUN::CObjectId kPrimary("Primary");
const ZUN::CObjectId kSecondary("Secondary");
const ZUN::CObjectId kThird("Third");

} // namespace

void CareerPaintColorController::OnActivate()
{
    ZUN::GVariant value;
    // Cleared first, so that a missing parameter or one of another type does not leave the slot of
    // an earlier activation.
    m_oColorType = ZUN::CObjectId();
    if (GetParameter("ColorType", value)) {
        // The slot may arrive as an id, rebuilt from its hash, or as text, made into an id; both
        // end in a form IsEqual can compare.
        if (value.GetType() == ZUN::GVariant::kObjectId) m_oColorType = ZUN::CObjectId::FromHash(value.GetObjectId());
        else if (value.IsText()) m_oColorType = ZUN::CObjectId(value.GetString());
    }
    CareerPaintChoiceController::OnActivate();
}

Widgets::DataView::DynamicMenuBarNewDataView* CareerPaintColorController::GetMenuBar() const
{
    // Asks for the transformed view, where the pattern page asks for the plain one; the base class
    // handles both through the plain type.
    return FrontEnd::ExistingDataView<Widgets::DataView::DynamicTransformedMenuBarNewDataView>();
}

std::vector<ZUN::CObjectId> CareerPaintColorController::CollectOwned() const
{
    std::vector<ZUN::CObjectId> owned;
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    // Without the module the loop ends at once and the list is empty. Positions in the result are
    // not database indices: if colours 0, 2 and 5 are owned, colour 5 is item 2.
    for (size_t i = 0; buyable && i < DB::GetCareerColorCount(); ++i) {
        const DB::CareerColor* colour = DB::GetCareerColor(i);
        if (colour && buyable->IsBought(ICareerBuyableItemsModule::kColor, colour->GetId())) owned.push_back(colour->GetId());
    }
    return owned;
}

void CareerPaintColorController::FillButton(Widgets::DataView::ButtonNewObject& button, const ZUN::CObjectId& item) const
{
    const DB::CareerColor* colour = DB::FindCareerColor(item);
    TextLib::TextEntry text("BALOON_CAREER_EDIT_CARS_COLOURS_LIST", 0);
    if (colour) text.SetParamEntry(u"COLOUR_NAME", colour->m_Name);
    button.Text.Set(text);
    button.Description.Set(TextLib::TextEntry("SCROLL_BAR_CAREER_EDIT_CARS_COLOURS_LIST", 0));
    // This name is the same for every row; what differs by colour goes into Images, in FillImages.
    button.Image.Set("color");
}

void CareerPaintColorController::FillImages(Widgets::DataView::DynamicMenuBarNewDataView& bar,
                                            const std::vector<ZUN::CObjectId>& items) const
{
    // Images takes one row per item in the same order as the buttons, so picture i belongs to
    // button i.
    bar.Images.Resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        CareerColourSwatch::Fill(bar.Images.Row(i), DB::FindCareerColor(items[i]));
        bar.Images[i].SetChanged(true);
    }
}

// An unknown slot or a missing module gives the null id, which makes the base class start on item
// 0.
ZUN::CObjectId CareerPaintColorController::GetWorn() const
{
    const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    if (!cars) return ZUN::CObjectId();
    if (m_oColorType.IsEqual(kPrimary)) return cars->GetPrimaryColor();
    if (m_oColorType.IsEqual(kSecondary)) return cars->GetSecondaryColor();
    if (m_oColorType.IsEqual(kThird)) return cars->GetThirdColor();
    return ZUN::CObjectId();
}

// The null id is refused, so it cannot wipe a slot. An unknown slot matches none of the tests and
// the car stays unchanged.
void CareerPaintColorController::Wear(const ZUN::CObjectId& item)
{
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    if (!cars || item.IsEmpty()) return;
    if (m_oColorType.IsEqual(kPrimary)) cars->SetPrimaryColor(item);
    else if (m_oColorType.IsEqual(kSecondary)) cars->SetSecondaryColor(item);
    else if (m_oColorType.IsEqual(kThird)) cars->SetThirdColor(item);
}
