// The lists several career pages build from the database: a rally's stages for a chosen
// rally length, and the player's career cars of one category; and the career car an event's
// allowed-car entry names.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class ICareerBuyableItemsModule;
namespace DB {
class CareerVehicle;
}

class CareerPageLists {
public:
    // With count 0: every stage of the rally. With a count: the rally's first `count`
    // stages (null ids past its last), then its super special stage when it has one, even
    // when that stage is among the first. An unknown rally leaves the list as it was.
    static void CollectRallyStageIds(ZUN::CGrowableArray<ZUN::CObjectId>& stages, const ZUN::CObjectId& rally,
                                     size_t count);
    // The career cars of the category the player owns, in the database's order.
    static void CollectOwnedCareerVehiclesOfCategory(ZUN::CGrowableArray<ZUN::CObjectId>& cars,
                                                     const ZUN::CObjectId& category,
                                                     const ICareerBuyableItemsModule& shop);
    // The career car an entry of an event's allowed cars names: a career car by its key, or
    // the career car of that vehicle; null for neither.
    static const DB::CareerVehicle* FindAllowedCareerVehicle(const ZUN::CObjectId& entry);
};
