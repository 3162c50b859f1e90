/*
 * Keeps two page indices, the item on view and the one a turn leads to, and writes both pages into
 * the data view the goods use. Init or Scroll picks the indices, Fill publishes them, and Swap
 * exchanges them once the turn is over, so Fill has to run again after each of these for the
 * change to be seen. The index steps need only a count; the database and the two providers are
 * read in Fill alone.
 */
#include "game/careerpages/CareerShopCatalogue.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/dataviews/CareerShopCarDataView.h"
#include "game/dataviews/CareerShopColorDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

// One item's answers from the two providers, taken together so that the sale fields of a page all
// rest on the same reading.
struct ItemState {
    bool owned = false;
    bool available = false;
    bool affordable = false;
};

// `page` counts from 1, so callers add 1 to the list index: index 0 of 12 items gives num 1 and
// total 12.
TextLib::TextEntry PageNumber(uint32_t page, size_t count)
{
    TextLib::TextEntry text("PROGRESS_FRACTION", 0);
    text.SetParamUInt(u"num", page);
    text.SetParamUInt(u"total", uint32_t(count));
    return text;
}

TextLib::TextEntry Decimal(int32_t value)
{
    TextLib::TextEntry text;
    text.SetNumber(value);
    return text;
}

// Drops the fraction and stops at 0: 7.9 gives 7, -2.5 gives 0. The test comes before the cast
// because converting a float such as -2.5 to an unsigned type is undefined; a NaN fails the test
// too and gives 0.
uint32_t Rating(float value) { return value > 0.0f ? uint32_t(value) : 0u; }

// The sale fields both kinds of page share.
template <typename Page>
void FillSale(Page& page, const ItemState& state)
{
    // A locked item raises only IsLocked. An unlocked one not yet owned shows its price, with
    // NoCredits as well when it is too dear. An unlocked, owned one hides the price and raises
    // NoCredits with the sold-out text.
    page.ShowPrice.Set(state.available && !state.owned);
    page.IsLocked.Set(!state.available);
    page.NoCredits.Set(state.available && (state.owned || !state.affordable));
    page.NoCreditsText.Set(TextLib::TextEntry(state.owned ? "CAREER_SHOP_SOLD_OUT" : "CAREER_SHOP_NO_CREDITS", 0));
}

} // namespace

uint32_t CareerShopCatalogue::Neighbour(CareerShopItems::Goods goods, bool forward, uint32_t index, size_t count)
{
    // Also keeps count - 1 below from wrapping round on an empty list.
    if (count == 0 || index >= count) return 0;
    if (forward) return index + 1 < count ? index + 1 : 0;
    if (index > 0) return index - 1;
    // With 5 colours, backward from 0 gives 4; with 5 cars it stays at 0. Forward from 4 gives 0
    // for either.
    return goods == CareerShopItems::kCars ? 0 : uint32_t(count - 1);
}

void CareerShopCatalogue::Init(int32_t index, size_t count)
{
    m_uCurrent = index >= 0 && size_t(index) < count ? uint32_t(index) : 0;
    // Index 2 of 3 pairs with 0, and a single item pairs with itself. m_bSecondShown is not
    // touched here; only Swap clears it.
    m_uIncoming = size_t(m_uCurrent) + 1 < count ? m_uCurrent + 1 : 0;
}

void CareerShopCatalogue::Scroll(bool forward, int32_t index, size_t count)
{
    m_bSecondShown = true;
    // The item being left stays current until Swap, so the first page keeps showing it during the
    // turn. Forward from 3 of 10 gives current 3 and incoming 4.
    m_uCurrent = index >= 0 && size_t(index) < count ? uint32_t(index) : 0;
    m_uIncoming = Neighbour(m_eGoods, forward, m_uCurrent, count);
}

// Exchanges the indices without needing the direction: current 3 and incoming 4 become current 4
// and incoming 3, so the second page then holds the item just left.
void CareerShopCatalogue::Swap()
{
    const uint32_t turnedTo = m_uIncoming;
    m_uIncoming = m_uCurrent;
    m_uCurrent = turnedTo;
    m_bSecondShown = false;
}

void CareerShopCatalogue::Fill(const std::vector<ZUN::CObjectId>& items, const ICareerBuyableItemsModule* buyable,
                               const ICareerUnlockableItemsModule* unlockable, bool imperial) const
{
    if (!buyable || !unlockable) return;
    // Each provider has its own kind for the same goods, so the two values must not be
    // interchanged.
    const int32_t buyKind = CareerShopItems::BuyableKind(m_eGoods);
    const int32_t unlockKind = CareerShopItems::UnlockableKind(m_eGoods);
    auto stateOf = [&](const ZUN::CObjectId& item) {
        return ItemState{buyable->IsBought(buyKind, item), unlockable->IsItemUnlocked(unlockKind, item),
                         buyable->CanAfford(buyKind, item)};
    };
    // Slot 0 feeds MovInfo1 and slot 1 feeds MovInfo2; both loops below rely on the two arrays
    // keeping this order.
    const uint32_t pages[2] = {m_uCurrent, m_uIncoming};
    if (m_eGoods == CareerShopItems::kCars) {
        auto* view = FrontEnd::ExistingDataView<DataView::CareerShopCarDataView>();
        if (!view) return;
        // Written outside the loop, so the flag follows the turn even when the second page's item
        // is skipped below.
        view->MovInfo2.GetRecord().Visible.Set(m_bSecondShown);
        Widgets::DataView::WrappedDataViewProperty<DataView::CareerShopCarDataView::MovShopCarData>* infos[2] = {
            &view->MovInfo1, &view->MovInfo2};
        for (int k = 0; k < 2; ++k) {
            // For an empty list both indices are 0, which this test turns away.
            if (pages[k] >= items.size()) continue;
            const DB::CareerVehicle* car = DB::FindCareerVehicle(items[pages[k]]);
            const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
            const DB::Manufacturer* maker = vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr;
            const DB::Category* category = car ? DB::FindCategory(car->m_oCategory) : nullptr;
            // A maker is found only through a car and its vehicle, so these two pointers vouch for
            // all four records. A page that fails the test keeps its earlier contents.
            if (!maker || !category) continue;
            auto& page = infos[k]->GetRecord();
            const ItemState state = stateOf(car->GetId());
            page.CategoryImg.Set(category->m_szMainLogo.c_str());
            page.AccelerationValue.Set(Rating(vehicle->m_fAcceleration));
            page.HandlingValue.Set(Rating(vehicle->m_fHandling));
            page.OverallValue.Set(Rating(vehicle->m_fOverall));
            page.SpeedValue.Set(Rating(vehicle->m_fMaxSpeed));
            page.CarBrandBigImg.Set(maker->m_szBrandTextureNameBig.c_str());
            page.CatalogTitle.Set(TextLib::TextEntry("CAREER_SHOP_CARS_CATALOGUE", 0));
            page.CarName.Set(vehicle->m_Texts);
            page.Price.Set(Decimal(car->m_iPrize));
            page.CarBigImg.Set(car->m_szPreview.c_str());
            FillSale(page, state);
            page.NumOfPage.Set(PageNumber(pages[k] + 1, items.size()));
            // For an available item UnlockCondition keeps its earlier value; IsLocked tells
            // whether it applies.
            if (!state.available)
                CareerShopItems::FillUnlockText(m_eGoods, car->GetId(), page, page.UnlockCondition, imperial);
            infos[k]->SetChanged(true);
        }
        view->CommitChanges();
        return;
    }
    // Colours and liveries share this view, so its colour-named fields carry livery data too.
    auto* view = FrontEnd::ExistingDataView<DataView::CareerShopColorDataView>();
    if (!view) return;
    view->MovInfo2.GetRecord().MovVisibility.Set(m_bSecondShown);
    Widgets::DataView::WrappedDataViewProperty<DataView::CareerShopColorDataView::MovShopColorData>* infos[2] = {
        &view->MovInfo1, &view->MovInfo2};
    for (int k = 0; k < 2; ++k) {
        if (pages[k] >= items.size()) continue;
        const ZUN::CObjectId& item = items[pages[k]];
        // Both pointers borrow from the database record. They are set whenever the code below is
        // reached, because a missing record moves on to the next page.
        const TextLib::TextEntry* name = nullptr;
        const char* picture = nullptr;
        int32_t price = 0;
        if (m_eGoods == CareerShopItems::kColors) {
            const DB::CareerColor* colour = DB::FindCareerColor(item);
            if (!colour) continue;
            name = &colour->m_Name;
            picture = colour->m_szIcon.c_str();
            price = colour->m_iPrize;
        } else {
            const DB::CareerLivery* livery = DB::FindCareerLivery(item);
            if (!livery) continue;
            name = &livery->m_Name;
            picture = livery->m_szIcon.c_str();
            price = livery->m_iPrize;
        }
        auto& page = infos[k]->GetRecord();
        const ItemState state = stateOf(item);
        page.ColorName.Set(*name);
        page.CatalogTitle.Set(TextLib::TextEntry(
            m_eGoods == CareerShopItems::kColors ? "CAREER_SHOP_PAINTS_CATALOGUE" : "CAREER_SHOP_LIVERIES_CATALOGUE", 0));
        page.Price.Set(Decimal(price));
        page.ColorImg.Set(picture);
        FillSale(page, state);
        page.NumOfPage.Set(PageNumber(pages[k] + 1, items.size()));
        if (!state.available) CareerShopItems::FillUnlockText(m_eGoods, item, page, page.UnlockCondition, imperial);
        infos[k]->SetChanged(true);
    }
    view->CommitChanges();
}
