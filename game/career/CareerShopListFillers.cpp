/*
 * Fills the career shop lists from item ids, looking up each record in the database and asking the
 * two provider modules about it. The three shop fillers share one path: Start sizes the rows, Ask
 * and FillRow write each one, and Finish picks the opening row and shows the list. Row i always
 * stands for item i, so a missing record leaves its row unfilled and the later rows keep their
 * places. FillOwnedCareerVehicleList works differently: it walks the database's cars, keeps the
 * owned ones of one group and writes its rows itself.
 */
#include "game/career/CareerShopListFillers.h"

#include "game/career/FindListScrollStart.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/dataviews/CareerShopListDataView.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

using DataView::CareerShopListDataView;

constexpr const char* kSoldOut = "icon_sold_out";
constexpr const char* kProceed = "PROCEED";

// The answers for one item. The false defaults stand when a provider is absent, so without the
// availability module a row comes out locked and not new.
struct ItemState {
    bool unlocked = false;
    bool isNew = false;
    bool owned = false;
};

// The two modules number the same sort of item differently, so the order within kinds matters: for
// cars, {2, 7}, IsBought is asked under 2 while IsItemUnlocked and IsNew are asked under 7.
ItemState Ask(const ZUN::CObjectId& item, const int32_t (&kinds)[2], const ICareerBuyableItemsModule* ownership,
              const ICareerUnlockableItemsModule* availability)
{
    ItemState s;
    if (availability) {
        s.unlocked = availability->IsItemUnlocked(kinds[1], item);
        s.isNew = availability->IsNew(kinds[1], item);
    }
    if (ownership) s.owned = ownership->IsBought(kinds[0], item);
    return s;
}

void FillRow(CareerShopListDataView::Row& row, const TextLib::TextEntry& name, const char* image,
             const ItemState& state)
{
    row.Name.Set(name);
    row.Label.Set(name);
    row.Image.Set(image);
    row.StatusImage.Set(state.owned ? kSoldOut : nullptr);
    row.IsNew.Set(state.isNew);
    row.Action.Set(kProceed);
    // State follows the unlock alone. An owned and unlocked item is still kRowAvailable; only its
    // status image tells that it is sold out.
    row.State.Set(state.unlocked ? CareerShopListDataView::kRowAvailable : CareerShopListDataView::kRowLocked);
}

void Start(CareerShopListDataView& list, size_t rows)
{
    list.ClearRows();
    list.Rows.Resize(rows);
}

void Finish(CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items, const int32_t (&kinds)[2],
            const ICareerBuyableItemsModule* ownership, const ICareerUnlockableItemsModule* availability)
{
    // The search runs over the ids, not the rows, and its result serves as a row index because
    // both have the same length and order. It must be stored before ShowPending, which puts the
    // pending state on show.
    list.Pending.selectedRow = FindListScrollStart(items, ownership, availability, kinds[0], kinds[1]);
    list.ShowPending();
}

} // namespace

void FillCareerVehicleShopList(CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items,
                               const ICareerBuyableItemsModule* ownership,
                               const ICareerUnlockableItemsModule* availability)
{
    Start(list, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DB::CareerVehicle* car = DB::FindCareerVehicle(items[i]);
        // Two records feed a car's row: the career car gives the icon and the key, and the vehicle
        // behind that key gives the name. Lacking either, the row is skipped.
        const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
        if (!vehicle) continue;
        FillRow(list.Rows[i], vehicle->m_Texts, car->m_szIcon.c_str(),
                Ask(items[i], kCarShopKinds, ownership, availability));
    }
    Finish(list, items, kCarShopKinds, ownership, availability);
}

void FillCareerColourShopList(CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items,
                              const ICareerBuyableItemsModule* ownership,
                              const ICareerUnlockableItemsModule* availability)
{
    Start(list, items.size());
    // Colours sit in a second list parallel to the rows, so it needs the same size before
    // Colors[i] is written.
    list.Colors.Resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DB::CareerColor* colour = DB::FindCareerColor(items[i]);
        if (!colour) continue;
        FillRow(list.Rows[i], colour->m_Name, "color", Ask(items[i], kColourShopKinds, ownership, availability));
        ZUN::GColor c;
        // Each component is cut to 8 bits, so only 0 to 255 come through unchanged.
        c.a = uint8_t(colour->m_iA);
        c.r = uint8_t(colour->m_iR);
        c.g = uint8_t(colour->m_iG);
        c.b = uint8_t(colour->m_iB);
        list.Colors[i].Set(c);
    }
    Finish(list, items, kColourShopKinds, ownership, availability);
}

void FillCareerLiveryShopList(CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items,
                              const ICareerBuyableItemsModule* ownership,
                              const ICareerUnlockableItemsModule* availability)
{
    Start(list, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DB::CareerLivery* livery = DB::FindCareerLivery(items[i]);
        if (!livery) continue;
        FillRow(list.Rows[i], livery->m_Name, livery->m_szIcon.c_str(),
                Ask(items[i], kLiveryShopKinds, ownership, availability));
    }
    Finish(list, items, kLiveryShopKinds, ownership, availability);
}

void FillOwnedCareerVehicleList(CareerShopListDataView* list, const ZUN::CObjectId& group,
                                const ICareerBuyableItemsModule* ownership)
{
    if (!list) return;
    // Matches are gathered first because the row count must be known before the resize. Here rows
    // follow the owned cars, not the database index: if only cars 1 and 4 match, they become rows
    // 0 and 1.
    std::vector<const DB::CareerVehicle*> owned;
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* car = DB::GetCareerVehicle(i);
        // Without an ownership module no car passes, and the list ends up empty.
        if (car && car->m_oCategory.IsEqual(group) && ownership &&
            ownership->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()))
            owned.push_back(car);
    }
    // Both the shown and the pending selection go back to 0 before the early return, so an empty
    // list is reset too and a later pending update does not bring back an old row.
    list->SelectedRow.Set(0);
    list->Pending.selectedRow = 0;
    list->ClearRows();
    if (owned.empty()) return;
    list->Rows.Resize(owned.size());
    for (size_t i = 0; i < owned.size(); ++i) {
        CareerShopListDataView::Row& row = list->Rows[i];
        row.IsNew.Set(false);
        // A missing vehicle record costs only the two names; the car keeps its row, unlike in the
        // shop list.
        if (const DB::Vehicle* vehicle = DB::FindVehicle(owned[i]->m_oVehicleKey)) {
            row.Name.Set(vehicle->m_Texts);
            row.Label.Set(vehicle->m_Texts);
        }
        row.UnlockCondition.Set(owned[i]->m_CustomUnlockCondition);
        row.State.Set(0);
    }
}
