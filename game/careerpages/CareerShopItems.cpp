/*
 * Builds a shop's list from the database, orders it by what the two providers say of each item,
 * and words the condition of a locked one. The goods' two kinds are looked up once and travel with
 * the providers in an Order, which the comparison reads for every pair. If both providers are
 * null, all items fall into one group and the list is in plain id order.
 */
#include "game/careerpages/CareerShopItems.h"

#include <algorithm>

#include "game/career/CareerShopListFillers.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerUnlockObjectiveText.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

// The first match wins: an owned item is in group 1 even if it is also unlocked or new. An
// unlocked item never gets as far as IsNew, so group 3 holds only new items that are still locked.
int32_t Group(const CareerShopItems::Order& order, const ZUN::CObjectId& item)
{
    if (order.buyable && order.buyable->IsBought(order.buyableKind, item)) return 1;
    if (order.unlockable && order.unlockable->IsItemUnlocked(order.unlockableKind, item)) return 2;
    if (order.unlockable && order.unlockable->IsNew(order.unlockableKind, item)) return 3;
    return 4;
}

// Works for any record type with these member names; `fill` is the text builder that belongs to
// that type.
template <typename Record>
void FillLockedText(const Record& record, Widgets::DataView::IModel& model, CareerUnlockObjectiveText::TextProperty& text,
                    bool imperial,
                    bool (*fill)(const Record&, Widgets::DataView::IModel&, CareerUnlockObjectiveText::TextProperty&, bool))
{
    // With no dependency tokens the reputation text is used and `fill` is not tried. The record's
    // minimum reputation is first turned into a level, and that level is what the text shows.
    if (record.m_aTokenDependency.Count() == 0) {
        TextLib::TextEntry reputation("CAREER_UNLOCK_REPUTATION", 0);
        reputation.SetParamUInt(u"REQ_REPUTATION", uint32_t(DB::GetCareerReputationLevel(record.m_iMinimumReputation)));
        text.Set(reputation);
        return;
    }
    if (!fill(record, model, text, imperial)) text.Set(record.m_CustomUnlockCondition);
}

} // namespace

void CareerShopItems::FillUnlockText(Goods goods, const ZUN::CObjectId& item, Widgets::DataView::IModel& model,
                                     Widgets::DataView::WrappedProperty<TextLib::TextEntry>& text, bool imperial)
{
    // Record is deduced from both the record and the builder, so a mismatched pair does not
    // compile. Any value other than cars or colours is looked up as a livery.
    if (goods == kCars) {
        if (const DB::CareerVehicle* car = DB::FindCareerVehicle(item))
            FillLockedText(*car, model, text, imperial, &CareerUnlockObjectiveText::FillVehicle);
    } else if (goods == kColors) {
        if (const DB::CareerColor* colour = DB::FindCareerColor(item))
            FillLockedText(*colour, model, text, imperial, &CareerUnlockObjectiveText::FillColor);
    } else if (const DB::CareerLivery* livery = DB::FindCareerLivery(item)) {
        FillLockedText(*livery, model, text, imperial, &CareerUnlockObjectiveText::FillLivery);
    }
}

// Element 0 of a kinds table is for the buyable provider; element 1, used by UnlockableKind, is
// for the unlockable one.
int32_t CareerShopItems::BuyableKind(Goods goods)
{
    switch (goods) {
    case kCars: return kCarShopKinds[0];
    case kColors: return kColourShopKinds[0];
    case kLiveries: return kLiveryShopKinds[0];
    }
    return kCarShopKinds[0];
}

int32_t CareerShopItems::UnlockableKind(Goods goods)
{
    switch (goods) {
    case kCars: return kCarShopKinds[1];
    case kColors: return kColourShopKinds[1];
    case kLiveries: return kLiveryShopKinds[1];
    }
    return kCarShopKinds[1];
}

bool CareerShopItems::CompareShopItems(const Order& order, const ZUN::CObjectId& a, const ZUN::CObjectId& b)
{
    // An item never goes before itself, as a sort's comparison requires; this also spares the
    // provider calls.
    if (a.Get64() == b.Get64()) return false;
    const int32_t ga = Group(order, a);
    const int32_t gb = Group(order, b);
    // The group outweighs the id: an unlocked item with id 9 goes before a new, locked one with id
    // 5.
    if (ga != gb) return ga < gb;
    return uint64_t(a.Get64()) < uint64_t(b.Get64());
}

std::vector<ZUN::CObjectId> CareerShopItems::Collect(Goods goods, const ZUN::CObjectId& category,
                                                     const ICareerBuyableItemsModule* buyable,
                                                     const ICareerUnlockableItemsModule* unlockable)
{
    std::vector<ZUN::CObjectId> items;
    if (goods == kCars) {
        for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
            const DB::CareerVehicle* car = DB::GetCareerVehicle(i);
            // Teams are looked up by the vehicle's key, not by the career car's own id.
            if (!car || DB::FindTeamByRecordId(car->m_oVehicleKey)) continue;
            if (!category.IsEmpty() && !car->m_oCategory.IsEqual(category)) continue;
            items.push_back(car->GetId());
        }
    } else if (goods == kColors) {
        for (size_t i = 0; i < DB::GetCareerColorCount(); ++i)
            if (const DB::CareerColor* colour = DB::GetCareerColor(i)) items.push_back(colour->GetId());
    } else {
        for (size_t i = 0; i < DB::GetCareerLiveryCount(); ++i)
            if (const DB::CareerLivery* livery = DB::GetCareerLivery(i)) items.push_back(livery->GetId());
    }
    const Order order{BuyableKind(goods), UnlockableKind(goods), buyable, unlockable};
    // The providers are asked again at each comparison, so their answers must stay the same during
    // the sort; a changing group would break the ordering.
    std::stable_sort(items.begin(), items.end(), [&order](const ZUN::CObjectId& a, const ZUN::CObjectId& b) {
        return CareerShopItems::CompareShopItems(order, a, b);
    });
    return items;
}
