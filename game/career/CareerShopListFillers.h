// The career shop pages' lists: one row per car, colour or livery on sale, each showing
// whether it is unlocked, new and owned, opening on the row FindListScrollStart chooses;
// and the list of the player's own cars of one group.
#pragma once
#include <vector>

#include "libs/genericlib/ObjectId.h"

namespace DataView {
class CareerShopListDataView;
}
class ICareerBuyableItemsModule;
class ICareerUnlockableItemsModule;

// The kinds the providers are asked under, (ownership, availability), per shop.
inline constexpr int32_t kCarShopKinds[2] = {2, 7};
inline constexpr int32_t kColourShopKinds[2] = {0, 1};
inline constexpr int32_t kLiveryShopKinds[2] = {1, 2};

// Each empties the list, then gives row i item i of `items`: its name (twice), its image
// ("color" for a colour), "icon_sold_out" when owned, its new flag, the action "PROCEED"
// and the state 0 when unlocked, else 4 (an item whose record is missing keeps an empty
// row; a car also needs its vehicle's record). The colour shop also sets row i's colour.
// Then the list selects FindListScrollStart's row and shows its pending state. Without a
// provider its questions answer no.
void FillCareerVehicleShopList(DataView::CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items,
                               const ICareerBuyableItemsModule* ownership,
                               const ICareerUnlockableItemsModule* availability);
void FillCareerColourShopList(DataView::CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items,
                              const ICareerBuyableItemsModule* ownership,
                              const ICareerUnlockableItemsModule* availability);
void FillCareerLiveryShopList(DataView::CareerShopListDataView& list, const std::vector<ZUN::CObjectId>& items,
                              const ICareerBuyableItemsModule* ownership,
                              const ICareerUnlockableItemsModule* availability);

// The player's owned career cars of the group (the category an event names for its cars),
// in database order: their selection goes back to the first row and each row gets the
// car's vehicle name (twice), the career car's own text (its unlock condition), no new flag
// and the state 0. Nothing without a list; an
// empty list when the player owns none of them.
void FillOwnedCareerVehicleList(DataView::CareerShopListDataView* list, const ZUN::CObjectId& group,
                                const ICareerBuyableItemsModule* ownership);
