/*
 * Builds id lists for career pages from database records and resolves allowed-car entries; it
 * keeps no state, and the two collecting functions replace the contents of the caller's array.
 */
#include "game/careerpages/CareerPageLists.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerShopRecords.h"

void CareerPageLists::CollectRallyStageIds(ZUN::CGrowableArray<ZUN::CObjectId>& stages, const ZUN::CObjectId& rally,
                                           size_t count)
{
    const DB::Rally* record = DB::FindRally(rally);
    if (!record) return;
    const size_t n = count == 0 ? record->m_aStage.Count() : count;
    stages.Clear();
    // With a rally of five stages, count 3 gives the first three and count 7 gives all five plus
    // two null ids. A super special stage added below therefore sits at index count.
    for (size_t i = 0; i < n; ++i) stages.PushBack(i < record->m_aStage.Count() ? record->m_aStage[i] : ZUN::CObjectId());
    // The full list already holds the super special stage, so adding it again would repeat it.
    if (count == 0) return;
    for (size_t i = 0; i < record->m_aStage.Count(); ++i)
        if (DB::IsTrackSuperSpecialStage(record->m_aStage[i])) {
            stages.PushBack(record->m_aStage[i]);
            break;
        }
}

void CareerPageLists::CollectOwnedCareerVehiclesOfCategory(ZUN::CGrowableArray<ZUN::CObjectId>& cars,
                                                           const ZUN::CObjectId& category,
                                                           const ICareerBuyableItemsModule& shop)
{
    cars.Clear();
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* car = DB::GetCareerVehicle(i);
        if (car && car->m_oCategory.IsEqual(category) && shop.IsBought(ICareerBuyableItemsModule::kCar, car->GetId()))
            cars.PushBack(car->GetId());
    }
}

const DB::CareerVehicle* CareerPageLists::FindAllowedCareerVehicle(const ZUN::CObjectId& entry)
{
    // The career key is tried first and wins if an entry would match both ways.
    const DB::CareerVehicle* car = DB::FindCareerVehicle(entry);
    return car ? car : DB::FindCareerVehicleByLinkedId(entry);
}
