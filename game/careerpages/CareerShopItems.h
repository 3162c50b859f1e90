// What one career shop sells and in which order its page lists it: the goods' kinds under
// the ownership and availability providers, the items of the database on sale, and the
// order (owned first, then unlocked, then new, then the rest, each group by id).
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

class ICareerBuyableItemsModule;
class ICareerUnlockableItemsModule;

class CareerShopItems {
public:
    enum Goods : int32_t { kCars = 0, kColors = 1, kLiveries = 2 };

    // The providers a list is ordered by, with the goods' kinds under each.
    struct Order {
        int32_t buyableKind = 0;
        int32_t unlockableKind = 0;
        const ICareerBuyableItemsModule* buyable = nullptr;
        const ICareerUnlockableItemsModule* unlockable = nullptr;
    };

    static int32_t BuyableKind(Goods goods);
    static int32_t UnlockableKind(Goods goods);

    // True when `a` goes before `b`: the lower group (1 owned, 2 unlocked, 3 new, 4 the
    // rest; a missing provider answers no), within a group the lower id (its 64-bit value,
    // unsigned). Equal ids give false.
    static bool CompareShopItems(const Order& order, const ZUN::CObjectId& a, const ZUN::CObjectId& b);

    // The goods on sale in database order, then stably put in the shop's order. Cars: the
    // career cars no team of the database drives, of the category when one is given (a
    // null category takes every category).
    // What a locked item asks of the player into `text` (of `model`): the objective that
    // unlocks it in the player's units, else its record's own text; for an item asking no
    // objective at all, "CAREER_UNLOCK_REPUTATION" with the reputation level it needs.
    // Nothing for an item the database does not hold.
    static void FillUnlockText(Goods goods, const ZUN::CObjectId& item, Widgets::DataView::IModel& model,
                               Widgets::DataView::WrappedProperty<TextLib::TextEntry>& text, bool imperial);

    static std::vector<ZUN::CObjectId> Collect(Goods goods, const ZUN::CObjectId& category,
                                               const ICareerBuyableItemsModule* buyable,
                                               const ICareerUnlockableItemsModule* unlockable);
};
